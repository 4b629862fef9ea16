{
  "$class": "ConfStatistics",
  "session_start": {"name": "session_start", "checkpoints": [1, 3, 5, 10, 20, 50]},
  "level_finished": {"name": "level_finished", "checkpoints": [5, 10, 20, 30, 50, 100]},
  "ad_performed": {"name": "ad_performed", "checkpoints": [1, 5, 10, 25, 50]}
}

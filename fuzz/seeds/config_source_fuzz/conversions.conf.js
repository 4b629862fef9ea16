{
  "$class": "ConfConversions",
  "reward_video": {"name": "reward_video", "value": 1},
  "interstitial": {"name": "interstitial", "value": 3},
  "banner": {"name": "banner", "value": 10}
}

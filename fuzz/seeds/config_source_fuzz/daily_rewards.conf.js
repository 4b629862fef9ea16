{
  "$class": "ConfDailyRewards",
  "items": [
    {"$class": "ConfDailyRewardItem", "items": [], "value": 100},
    {"$class": "ConfDailyRewardItem", "items": [], "value": 150},
    {"$class": "ConfDailyRewardItem", "items": [], "value": 200},
    {"$class": "ConfDailyRewardItem", "items": [], "value": 300},
    {"$class": "ConfDailyRewardItem", "items": [], "value": 400},
    {"$class": "ConfDailyRewardItem", "items": [], "value": 500},
    {"$class": "ConfDailyRewardItem", "items": [], "value": 1000}
  ]
}

{
  "$class": "ConfUnit",
  "health": {"hp": 10, "regeneration": 0.5, "healthBarPath": "", "needShow": false, "height": 2.4},
  "sectors": [4, 30]
}

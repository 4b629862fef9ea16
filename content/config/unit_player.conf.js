{
  "$class": "ConfUnit",
  "health": {"hp": 5, "regeneration": 0, "healthBarPath": "", "needShow": false, "height": 2.4},
  "sectors": [4, 30]
}

{
  "$class": "ConfUnit",
  "health": {"hp": 3, "regeneration": 0, "healthBarPath": "", "needShow": true, "height": 2.4},
  "sectors": [4, 30]
}

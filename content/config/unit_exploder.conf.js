{
  "$class": "ConfUnit",
  "health": {"hp": 2, "regeneration": 0, "healthBarPath": "", "needShow": true, "height": 2.4},
  "sectors": [2, 4]
}

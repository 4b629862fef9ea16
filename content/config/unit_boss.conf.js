{
  "$class": "ConfUnit",
  "health": {"hp": 40, "regeneration": 0, "healthBarPath": "", "needShow": true, "height": 3.2},
  "sectors": [6, 44]
}

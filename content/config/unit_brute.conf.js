{
  "$class": "ConfUnit",
  "health": {"hp": 6, "regeneration": 0, "healthBarPath": "", "needShow": true, "height": 2.5},
  "sectors": [4, 30]
}

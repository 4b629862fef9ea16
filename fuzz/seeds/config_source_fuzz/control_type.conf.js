{
  "$class": "ConfControlType",
  "type": 0
}

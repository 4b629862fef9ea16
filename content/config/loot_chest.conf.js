{
  "$class": "ConfLootSpawn",
  "amount": 10,
  "itemsCount": 10,
  "templates": [{"templatePath": "Loot/LootCoin"}]
}

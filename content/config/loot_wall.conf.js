{
  "$class": "ConfLootSpawn",
  "amount": 5,
  "itemsCount": 6,
  "templates": [{"templatePath": "Loot/LootCoin"}]
}

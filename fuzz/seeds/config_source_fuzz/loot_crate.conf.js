{"$class":"ConfLootSpawn","amount":5,"itemsCount":2,"templates":[{"templatePath":"Loot/Coin"},{"templatePath":"Loot/Key"}]}

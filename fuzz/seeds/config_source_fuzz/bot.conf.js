{"$class":"ConfBotDifficulty","max_speed":9,"acceleration":2,"distance_enabled":30,"distance_disabled":60}

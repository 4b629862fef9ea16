{"$class":"ConfNews","items":[{"id":1,"is_fake":false,"title":"Hi","text":"Welcome","signature":"Team","start_stamp":1,"end_stamp":2,"version":"1.0"}]}

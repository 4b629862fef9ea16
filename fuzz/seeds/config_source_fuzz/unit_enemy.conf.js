{"$class":"ConfUnit","health":{"hp":100,"regeneration":0.5,"healthBarPath":"UI/HealthBar","needShow":true,"height":2.1},"sectors":[0.2,0.5,0.8]}

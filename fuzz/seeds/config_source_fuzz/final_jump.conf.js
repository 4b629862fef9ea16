{"$class":"ConfFinalJump","effect_time":1.5,"max_fov":75}

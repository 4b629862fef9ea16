{"$class":"ConfMainCamera","target_offset":{"x":0,"y":3.5,"z":-6},"damping":{"x":1,"y":1,"z":0.5}}

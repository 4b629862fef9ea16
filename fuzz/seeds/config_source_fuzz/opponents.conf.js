{
  "$class": "ConfOpponents",
  "max_speed": [7.5, 8.0, 8.25, 8.5, 9.0, 9.5],
  "nicknames": ["Blaze", "Nitro", "Vortex", "Kestrel", "Ironside", "Quickstep"]
}

# Help and version: the device's firmware version and serial number, the language switch and the way
# to the firmware update.
dialog 269 size=200x120 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT face="Arial" points=10 caption="About"
  control 2065 static at=10,8 size=180x10 text="Tuning software for the car audio processor"
  control 1878 static at=10,26 size=60x10 text="Firmware:"
  control 1877 static at=72,26 size=118x10
  control 1875 static at=10,40 size=60x10 text="Serial number:"
  control 2298 edit at=72,39 size=118x12 style=ES_AUTOHSCROLL|ES_READONLY|WS_BORDER
  control 1876 static at=10,58 size=60x10 text="Web:"
  control 1895 static at=72,58 size=118x10 text="www.vorn-audio.com" style=SS_NOTIFY
  control 1874 button at=10,96 size=64x16 text="Firmware Update" style=WS_TABSTOP
  control 2278 button at=80,96 size=52x16 text="Chinese" style=WS_TABSTOP
  control 8804 button at=138,96 size=52x16 text="Quit" style=WS_TABSTOP
end

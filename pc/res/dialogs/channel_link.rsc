# Channel-pair link dialog: which side of each stereo pair the other copies. The background picture
# carries the question and the two options' texts.
dialog 370 size=286x102 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT face="Arial" points=10 caption="Link"
  control 2420 button at=31,41  size=11x10 style=WS_TABSTOP
  control 2421 button at=150,41 size=9x10  style=WS_TABSTOP
  control 2418 button at=154,79 size=25x12 style=WS_TABSTOP
  control 2419 button at=221,78 size=25x12 style=WS_TABSTOP
end

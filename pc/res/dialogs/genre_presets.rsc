# Genre presets: Pop, Jazz, Rock and Dance stand for device slots 1 to 4; the close button top right.
# The view sizes the window to its background picture.
dialog 396 size=187x96 style=WS_POPUP|DS_SETFONT face="System" points=10 caption=""
  control 2389 button at=10,23  size=28x10 style=WS_TABSTOP
  control 2390 button at=66,23  size=28x10 style=WS_TABSTOP
  control 2391 button at=10,48  size=28x10 style=WS_TABSTOP
  control 2392 button at=66,48  size=28x10 style=WS_TABSTOP
  control 2393 button at=114,4  size=12x10 style=WS_TABSTOP
end

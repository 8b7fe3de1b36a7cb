# Preset name: one edit for the name a sound preset slot is stored under.
dialog 520 size=94x53 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT face="System" points=10 caption=""
  control 1 button at=5,31 size=28x13 style=WS_TABSTOP|BS_DEFPUSHBUTTON
  control 2 button at=46,30 size=28x14 style=WS_TABSTOP
  control 2413 static at=2,3 size=81x10 text="Static"
  control 2412 edit at=3,16 size=81x12 style=WS_TABSTOP|WS_BORDER|ES_AUTOHSCROLL
end

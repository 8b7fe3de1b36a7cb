# Channel-type reset of the speaker setup: Default (1), Empty (3) or Exit (2) for the speaker roles.
dialog 751 size=187x72 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT face="System" points=10 caption="Channel Type Reset"
  control 2603 static at=8,4   size=171x12
  control 1    button at=14,37 size=44x16 style=WS_TABSTOP
  control 3    button at=72,37 size=44x16 style=WS_TABSTOP
  control 2    button at=130,37 size=44x16 style=WS_TABSTOP
end

# Noise suppression window: the level list; the advanced value, its picture button and two labels stay
# hidden. System font: 2 pixels a unit.
dialog 930 size=187x96 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_SETFONT face="System" points=10 caption="Advanced"
  control 2841 button at=80,45 size=40x10
  control 2842 edit at=80,62 size=30x9 style=ES_AUTOHSCROLL hidden disabled
  control 2843 updown at=110,62 size=5x9 style=UDS_ARROWKEYS hidden disabled
  control 2844 button at=130,62 size=20x10 hidden disabled
  control 2603 static at=10,62 size=60x9 hidden disabled
  control 2604 static at=10,75 size=60x9 hidden disabled
end

# Source volume dialog: six fields in a row over six vertical sliders. System font: 2 pixels a unit.
dialog 977 size=184x97 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT face="System" points=10 caption="音源音量"
  control 2854 edit at=7,25 size=20x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2234 updown at=27,25 size=5x9 style=UDS_ARROWKEYS hidden
  control 8611 edit at=38,25 size=20x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2235 updown at=58,25 size=5x9 style=UDS_ARROWKEYS hidden
  control 8612 edit at=68,25 size=20x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2236 updown at=88,25 size=5x9 style=UDS_ARROWKEYS hidden
  control 8613 edit at=98,25 size=20x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2237 updown at=118,25 size=5x9 style=UDS_ARROWKEYS hidden
  control 8614 edit at=129,25 size=20x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2238 updown at=149,25 size=5x9 style=UDS_ARROWKEYS hidden
  control 8615 edit at=159,25 size=20x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2239 updown at=179,25 size=5x9 style=UDS_ARROWKEYS hidden
  control 2855 static at=10,40 size=14x52 style=SS_NOTIFY
  control 2228 static at=41,40 size=14x52 style=SS_NOTIFY
  control 2229 static at=71,40 size=14x52 style=SS_NOTIFY
  control 2230 static at=103,40 size=14x52 style=SS_NOTIFY
  control 2231 static at=134,40 size=14x52 style=SS_NOTIFY
  control 2232 static at=164,40 size=14x52 style=SS_NOTIFY
  control 2847 static at=7,15 size=20x8 text="CH1" hidden
  control 2848 static at=38,15 size=20x8 text="CH1" hidden
  control 2849 static at=68,15 size=20x8 text="CH1" hidden
  control 2850 static at=98,15 size=20x8 text="CH1" hidden
  control 2851 static at=129,15 size=20x8 text="CH1" hidden
  control 2853 static at=159,15 size=20x8 text="CH1" hidden
end

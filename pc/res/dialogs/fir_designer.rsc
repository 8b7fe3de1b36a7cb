# FIR designer (1000 x 535 pixels, the size of its background 839/785): the response plot at the
# top, the six settings in one row, Apply, and the twelve channel buttons at the bottom. The System
# font makes one dialog unit two pixels each way.
dialog 757 size=507x274 style=WS_POPUP|DS_SETFONT face="System" points=10
  control 2611 static at=7,24 size=486x140
  control 5612 button at=58,191 size=40x10 style=WS_TABSTOP
  control 5503 button at=155,191 size=40x10 style=WS_TABSTOP
  control 5504 button at=238,191 size=40x10 style=WS_TABSTOP
  control 2599 edit at=312,191 size=46x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2600 updown at=358,191 size=6x10 style=UDS_ARROWKEYS hidden
  control 8631 edit at=380,191 size=46x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2601 updown at=426,191 size=6x10 style=UDS_ARROWKEYS hidden
  control 8632 edit at=451,191 size=40x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2602 updown at=491,191 size=6x10 style=UDS_ARROWKEYS hidden
  control 5501 button at=431,218 size=32x12 style=WS_TABSTOP
  control 5500 button at=380,218 size=32x12 hidden disabled
  control 2603 button at=486,2 size=11x9
  family 2587..2598 button at=16,246 size=32x12 step=39,0 style=WS_TABSTOP
end

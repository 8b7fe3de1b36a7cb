# Phase window of one output channel: the polarity picture and button, the phase-filter type, its
# frequency (slider and field) and Q; the phase-angle controls stay hidden. System font: 2 pixels a unit.
dialog 872 size=322x100 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_SETFONT face="System" points=10 caption="CH1"
  control 2795 button at=7,25 size=83x66
  control 2796 button at=100,25 size=32x11
  control 2797 button at=140,25 size=40x10
  control 2798 static at=102,50 size=100x54 style=SS_NOTIFY hidden disabled
  control 2799 static at=102,50 size=100x54 style=SS_NOTIFY
  control 2800 edit at=125,40 size=35x9 style=ES_AUTOHSCROLL hidden disabled
  control 2801 updown at=160,40 size=5x9 style=UDS_ARROWKEYS hidden disabled
  control 2803 edit at=125,40 size=35x9 style=ES_AUTOHSCROLL
  control 2804 updown at=160,40 size=5x9 style=UDS_ARROWKEYS hidden
  control 2802 edit at=172,40 size=30x9 style=ES_AUTOHSCROLL
  control 2805 updown at=202,40 size=5x9 style=UDS_ARROWKEYS hidden
end

# Limiter dialog: level, response time and release of outputs 1 to 6 in two columns of three channel
# frames, with the input-source list above them. A classic dialog on the shared brush.
dialog 108 size=440x150 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT face="Arial" points=8 caption="Limiter"
  control 2061 static at=10,9 size=40x10 text="Source"
  control 2063 combobox at=54,7 size=80x60 style=CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP
  control 5600 static at=62,28 size=52x10 text="Level"
  control 5601 static at=116,28 size=52x10 text="Attack"
  control 5602 static at=170,28 size=52x10 text="Release"
  control 5603 static at=280,28 size=40x10 text="Level"
  control 5604 static at=334,28 size=40x10 text="Attack"
  control 5605 static at=388,28 size=44x10 text="Release"
  control 2297 button at=10,40 size=210x28 style=BS_GROUPBOX
  control 5620 edit at=62,51 size=40x12 style=ES_AUTOHSCROLL|WS_TABSTOP exstyle=WS_EX_CLIENTEDGE
  control 5650 updown at=102,51 size=8x12 style=UDS_ARROWKEYS
  control 5630 edit at=116,51 size=40x12 style=ES_AUTOHSCROLL|WS_TABSTOP exstyle=WS_EX_CLIENTEDGE
  control 5660 updown at=156,51 size=8x12 style=UDS_ARROWKEYS
  control 5640 combobox at=170,50 size=44x80 style=CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP
  control 2298 button at=10,72 size=210x28 style=BS_GROUPBOX
  control 5621 edit at=62,83 size=40x12 style=ES_AUTOHSCROLL|WS_TABSTOP exstyle=WS_EX_CLIENTEDGE
  control 5651 updown at=102,83 size=8x12 style=UDS_ARROWKEYS
  control 5631 edit at=116,83 size=40x12 style=ES_AUTOHSCROLL|WS_TABSTOP exstyle=WS_EX_CLIENTEDGE
  control 5661 updown at=156,83 size=8x12 style=UDS_ARROWKEYS
  control 5641 combobox at=170,82 size=44x80 style=CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP
  control 2299 button at=10,104 size=210x28 style=BS_GROUPBOX
  control 5622 edit at=62,115 size=40x12 style=ES_AUTOHSCROLL|WS_TABSTOP exstyle=WS_EX_CLIENTEDGE
  control 5652 updown at=102,115 size=8x12 style=UDS_ARROWKEYS
  control 5632 edit at=116,115 size=40x12 style=ES_AUTOHSCROLL|WS_TABSTOP exstyle=WS_EX_CLIENTEDGE
  control 5662 updown at=156,115 size=8x12 style=UDS_ARROWKEYS
  control 5642 combobox at=170,114 size=44x80 style=CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP
  control 2300 button at=228,40 size=210x28 style=BS_GROUPBOX
  control 5623 edit at=280,51 size=40x12 style=ES_AUTOHSCROLL|WS_TABSTOP exstyle=WS_EX_CLIENTEDGE
  control 5653 updown at=320,51 size=8x12 style=UDS_ARROWKEYS
  control 5633 edit at=334,51 size=40x12 style=ES_AUTOHSCROLL|WS_TABSTOP exstyle=WS_EX_CLIENTEDGE
  control 5663 updown at=374,51 size=8x12 style=UDS_ARROWKEYS
  control 5643 combobox at=388,50 size=44x80 style=CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP
  control 2301 button at=228,72 size=210x28 style=BS_GROUPBOX
  control 5624 edit at=280,83 size=40x12 style=ES_AUTOHSCROLL|WS_TABSTOP exstyle=WS_EX_CLIENTEDGE
  control 5654 updown at=320,83 size=8x12 style=UDS_ARROWKEYS
  control 5634 edit at=334,83 size=40x12 style=ES_AUTOHSCROLL|WS_TABSTOP exstyle=WS_EX_CLIENTEDGE
  control 5664 updown at=374,83 size=8x12 style=UDS_ARROWKEYS
  control 5644 combobox at=388,82 size=44x80 style=CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP
  control 2302 button at=228,104 size=210x28 style=BS_GROUPBOX
  control 5625 edit at=280,115 size=40x12 style=ES_AUTOHSCROLL|WS_TABSTOP exstyle=WS_EX_CLIENTEDGE
  control 5655 updown at=320,115 size=8x12 style=UDS_ARROWKEYS
  control 5635 edit at=334,115 size=40x12 style=ES_AUTOHSCROLL|WS_TABSTOP exstyle=WS_EX_CLIENTEDGE
  control 5665 updown at=374,115 size=8x12 style=UDS_ARROWKEYS
  control 5645 combobox at=388,114 size=44x80 style=CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP
end

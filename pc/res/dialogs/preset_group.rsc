# Preset group manager: the group list with the name row and the device actions beside it, and the
# computer's file commands in a frame below. English texts; the dialog sets the Chinese ones itself.
# The recall and store buttons share one place: the device radios show one of them.
dialog 172 size=332x184 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT face="Arial" points=8 caption="Store"
  control 1534 listview at=8,7 size=143x80 style=WS_TABSTOP|WS_BORDER|LVS_REPORT|LVS_SINGLESEL|LVS_SHOWSELALWAYS
  control 1847 static at=163,9 size=40x11 text="Group:"
  control 1537 static at=206,9 size=30x11 text="1"
  control 1971 static at=163,27 size=40x11 text="Name:"
  control 1002 edit at=206,25 size=119x13 style=WS_TABSTOP|WS_BORDER|ES_AUTOHSCROLL
  control 1533 button at=163,48 size=162x11 text="Recall a group from the device" style=WS_TABSTOP|WS_GROUP|BS_AUTORADIOBUTTON
  control 1536 button at=163,62 size=162x11 text="Store a group to the device" style=BS_AUTORADIOBUTTON
  control 1543 button at=177,78 size=60x15 text="UpLoad" style=WS_TABSTOP|WS_GROUP
  control 1557 button at=177,78 size=60x15 text="Save" style=WS_TABSTOP hidden
  control 1544 button at=250,78 size=60x15 text="Delete" style=WS_TABSTOP
  control 1532 button at=8,98 size=317x80 text="Computer" style=BS_GROUPBOX
  control 1540 button at=19,113 size=150x11 text="Load all groups from a file" style=WS_TABSTOP|WS_GROUP|BS_AUTORADIOBUTTON
  control 1538 button at=19,128 size=150x11 text="Load one group from a file" style=BS_AUTORADIOBUTTON
  control 1553 button at=45,150 size=60x15 text="Load" style=WS_TABSTOP|WS_GROUP
  control 1541 button at=173,113 size=150x11 text="Save all groups to a file" style=WS_TABSTOP|WS_GROUP|BS_AUTORADIOBUTTON
  control 1539 button at=173,128 size=150x11 text="Save one group to a file" style=BS_AUTORADIOBUTTON
  control 1542 button at=200,150 size=60x15 text="Save" style=WS_TABSTOP|WS_GROUP
end

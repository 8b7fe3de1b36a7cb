# Parameter report: the table of the output channels' parameters with Export, Print and Close.
# Seven columns of 100 pixels and the list's scroll bar fit the list's 486 units (729 pixels).
dialog 102 size=500x300 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT face="Arial" points=8 caption="Report"
  control 1367 listview at=7,7 size=486x262 style=WS_TABSTOP|WS_BORDER|LVS_REPORT|LVS_SINGLESEL|LVS_SHOWSELALWAYS
  control 1369 button at=283,277 size=64x16 style=WS_TABSTOP text="Export Excel"
  control 1366 button at=356,277 size=64x16 style=WS_TABSTOP text="Print"
  control 1368 button at=429,277 size=64x16 style=WS_TABSTOP|BS_DEFPUSHBUTTON text="Close"
end

# Sample dialogs with one of each standard control, Chinese (60001) and English (60002). Only the
# tests open them: they check the dialog manager against the real controls and keep screenshots.
dialog 60001 size=260x170 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT face="Arial" points=8 caption="控件示例"
  control none static at=8,10 size=40x10 text="名称:"
  control 1001 edit at=50,8 size=80x12 text="麦克风 1" style=WS_TABSTOP|ES_AUTOHSCROLL exstyle=WS_EX_CLIENTEDGE
  control 1002 button at=140,8 size=60x12 text="静音" style=WS_TABSTOP|BS_AUTOCHECKBOX
  control 1005 button at=8,26 size=122x40 text="声道" style=BS_GROUPBOX
  control 1003 button at=16,38 size=50x10 text="左声道" style=WS_TABSTOP|WS_GROUP|BS_AUTORADIOBUTTON
  control 1004 button at=16,50 size=50x10 text="右声道" style=BS_AUTORADIOBUTTON
  control 1006 listbox at=140,26 size=112x40 style=WS_TABSTOP|WS_GROUP|WS_VSCROLL|LBS_NOTIFY exstyle=WS_EX_CLIENTEDGE
  control 1007 combobox at=8,74 size=122x60 style=WS_TABSTOP|CBS_DROPDOWNLIST|WS_VSCROLL
  control 1008 scrollbar at=140,74 size=112x10 style=WS_TABSTOP|SBS_HORZ
  control 1009 edit at=8,92 size=40x12 text="12" style=WS_TABSTOP|ES_NUMBER exstyle=WS_EX_CLIENTEDGE
  control 1010 updown at=48,92 size=10x12 style=UDS_AUTOBUDDY|UDS_SETBUDDYINT|UDS_ALIGNRIGHT|UDS_ARROWKEYS
  control 1011 progress at=66,93 size=64x10 style=WS_BORDER
  control 1012 tab at=140,90 size=112x16 style=WS_TABSTOP
  control 1013 listview at=8,110 size=244x34 style=WS_TABSTOP|WS_BORDER|LVS_REPORT|LVS_SINGLESEL
  control 1 button at=140,148 size=50x14 text="确定" style=WS_TABSTOP|WS_GROUP|BS_DEFPUSHBUTTON
  control 2 button at=202,148 size=50x14 text="取消" style=WS_TABSTOP
end

dialog 60002 size=260x170 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT face="Arial" points=8 caption="Control sample"
  control none static at=8,10 size=40x10 text="Name:"
  control 1001 edit at=50,8 size=80x12 text="Mic 1" style=WS_TABSTOP|ES_AUTOHSCROLL exstyle=WS_EX_CLIENTEDGE
  control 1002 button at=140,8 size=60x12 text="Mute" style=WS_TABSTOP|BS_AUTOCHECKBOX
  control 1005 button at=8,26 size=122x40 text="Channel" style=BS_GROUPBOX
  control 1003 button at=16,38 size=50x10 text="Left" style=WS_TABSTOP|WS_GROUP|BS_AUTORADIOBUTTON
  control 1004 button at=16,50 size=50x10 text="Right" style=BS_AUTORADIOBUTTON
  control 1006 listbox at=140,26 size=112x40 style=WS_TABSTOP|WS_GROUP|WS_VSCROLL|LBS_NOTIFY exstyle=WS_EX_CLIENTEDGE
  control 1007 combobox at=8,74 size=122x60 style=WS_TABSTOP|CBS_DROPDOWNLIST|WS_VSCROLL
  control 1008 scrollbar at=140,74 size=112x10 style=WS_TABSTOP|SBS_HORZ
  control 1009 edit at=8,92 size=40x12 text="12" style=WS_TABSTOP|ES_NUMBER exstyle=WS_EX_CLIENTEDGE
  control 1010 updown at=48,92 size=10x12 style=UDS_AUTOBUDDY|UDS_SETBUDDYINT|UDS_ALIGNRIGHT|UDS_ARROWKEYS
  control 1011 progress at=66,93 size=64x10 style=WS_BORDER
  control 1012 tab at=140,90 size=112x16 style=WS_TABSTOP
  control 1013 listview at=8,110 size=244x34 style=WS_TABSTOP|WS_BORDER|LVS_REPORT|LVS_SINGLESEL
  control 1 button at=140,148 size=50x14 text="OK" style=WS_TABSTOP|WS_GROUP|BS_DEFPUSHBUTTON
  control 2 button at=202,148 size=50x14 text="Cancel" style=WS_TABSTOP
end

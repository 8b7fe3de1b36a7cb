# Firmware update dialog: pick a firmware file, start the update and watch it, or reset the device.
dialog 270 size=282x114 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT face="Arial" points=10 caption="Device Firmware Update"
  control 1414 progress at=21,48 size=182x10
  control 1886 static at=198,72 size=79x8 style=SS_CENTER hidden disabled
  control 1881 button at=218,48 size=35x12 style=WS_TABSTOP
  control 1882 edit at=21,24 size=183x12 style=WS_TABSTOP|ES_AUTOHSCROLL exstyle=WS_EX_CLIENTEDGE
  control 1883 button at=218,23 size=38x14 style=WS_TABSTOP
  control 1889 button at=16,11 size=187x29 style=BS_GROUPBOX hidden disabled
  control 1891 button at=251,82 size=22x9 hidden disabled
  control 1898 combobox at=166,82 size=44x159 style=CBS_DROPDOWN|WS_VSCROLL hidden
  control 2411 button at=218,91 size=35x12 style=WS_TABSTOP
  control 2412 button at=253,83 size=24x10 hidden disabled
end

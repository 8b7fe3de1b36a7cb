# Data-lock password dialog: a six-digit number to lock the device's data, or to unlock it (then the
# left button asks for the factory reset instead). The label of the edit is in the background picture.
dialog 949 size=159x77 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT face="System" points=10 caption="Encryption"
  control 2844 edit at=48,18 size=94x12 style=WS_TABSTOP|ES_PASSWORD|ES_AUTOHSCROLL|WS_BORDER
  control 2847 button at=97,51 size=35x11 style=WS_TABSTOP
  control 2846 button at=27,52 size=35x11 style=WS_TABSTOP
end

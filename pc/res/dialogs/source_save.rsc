# Sound preset save: slot buttons 1 to 6 of the device row; the two file choices (all presets, one
# preset) and Save below. The frames, their titles and the choices' labels are in the background.
dialog 457 size=249x113 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT face="System" points=10 caption="Source Save"
  control 2401 button at=14,25 size=70x12 style=WS_TABSTOP
  control 2402 button at=90,25 size=70x12 style=WS_TABSTOP
  control 2403 button at=166,25 size=70x12 style=WS_TABSTOP
  control 2404 button at=14,41 size=70x12 style=WS_TABSTOP
  control 2405 button at=90,41 size=70x12 style=WS_TABSTOP
  control 2406 button at=166,41 size=70x12 style=WS_TABSTOP
  control 2410 button at=178,85 size=21x12 style=WS_TABSTOP
  control 2409 button at=30,87  size=8x7   style=WS_TABSTOP
  control 2411 button at=105,87 size=8x7   style=WS_TABSTOP
end

# Sound preset load: slot buttons 1 to 6 of the device row, Import below; the frames and their titles
# are in the background picture.
dialog 456 size=249x114 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT face="System" points=10 caption="Source Load"
  control 2419 button at=14,25 size=70x12 style=WS_TABSTOP
  control 2420 button at=90,25 size=70x12 style=WS_TABSTOP
  control 2421 button at=166,25 size=70x12 style=WS_TABSTOP
  control 2422 button at=14,41 size=70x12 style=WS_TABSTOP
  control 2423 button at=90,41 size=70x12 style=WS_TABSTOP
  control 2424 button at=166,41 size=70x12 style=WS_TABSTOP
  control 2409 button at=178,89 size=21x12 style=WS_TABSTOP
end

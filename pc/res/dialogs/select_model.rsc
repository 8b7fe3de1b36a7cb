# Device model selection: two car pictures, the first model (CH1..CH12 each alone) and the second
# (channels 5 and 6 a woofer pair).
dialog 521 size=243x111 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT face="System" points=10 caption="Select Modal"
  control 2415 button at=30,23  size=77x78 style=WS_TABSTOP
  control 2416 button at=136,23 size=77x78 style=WS_TABSTOP
end

# Whole-car link: which of outputs 1 to 6 is the reference the others follow. English texts; the
# dialog sets the Chinese ones itself.
dialog 369 size=180x132 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT face="Arial" points=10 caption="Whole Car Link"
  control 2277 static at=10,8 size=160x10 text="Which channel is the reference?"
  control 2251 button at=16,24 size=150x10 text="CH1 front left as reference" style=WS_TABSTOP|WS_GROUP|BS_AUTORADIOBUTTON
  control 2252 button at=16,37 size=150x10 text="CH2 front right as reference" style=BS_AUTORADIOBUTTON
  control 2253 button at=16,50 size=150x10 text="CH3 rear left as reference" style=BS_AUTORADIOBUTTON
  control 2254 button at=16,63 size=150x10 text="CH4 rear right as reference" style=BS_AUTORADIOBUTTON
  control 2255 button at=16,76 size=150x10 text="CH5 centre as reference" style=BS_AUTORADIOBUTTON
  control 2256 button at=16,89 size=150x10 text="CH6 subwoofer as reference" style=BS_AUTORADIOBUTTON
  control 1 button at=38,110 size=48x14 text="OK" style=WS_TABSTOP|WS_GROUP|BS_DEFPUSHBUTTON
  control 2 button at=96,110 size=48x14 text="Cancel" style=WS_TABSTOP
end

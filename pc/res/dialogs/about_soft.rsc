# About box: the program's version and the version the connected device reported, on one picture for
# both languages. No buttons: Enter, Escape and the close box end it.
dialog 528 size=234x102 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT face="System" points=10 caption="About"
  control 2604 static at=93,24 size=58x8 text="Software Version:"
  control 2605 static at=99,40 size=53x8 text="Device Version:"
  control 2606 static at=155,25 size=72x8
  control 2607 static at=155,40 size=71x8
  control 2608 static at=95,60 size=131x8 text="Copyright (C) VORN Audio Technology"
  control 2609 static at=117,73 size=89x8 text="All rights reserved."
end

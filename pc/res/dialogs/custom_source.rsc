# Custom audio source: one tick box per input source the device offers; the source names are in the
# background picture, right of the boxes.
dialog 874 size=139x103 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT face="System" points=10 caption="Customize sound source"
  control 2856 button at=51,27 size=12x9 style=WS_TABSTOP|BS_OWNERDRAW
  control 2857 button at=51,37 size=12x9 style=WS_TABSTOP|BS_OWNERDRAW
  control 2858 button at=51,48 size=12x9 style=WS_TABSTOP|BS_OWNERDRAW
  control 2859 button at=51,59 size=12x9 style=WS_TABSTOP|BS_OWNERDRAW
  control 2860 button at=51,69 size=12x9 style=WS_TABSTOP|BS_OWNERDRAW
  control 2861 button at=51,80 size=12x9 style=WS_TABSTOP|BS_OWNERDRAW
  control 2862 button at=51,90 size=12x9 style=WS_TABSTOP|BS_OWNERDRAW
end

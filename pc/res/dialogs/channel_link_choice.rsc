# Channel link choice: which channel of each left/right pair leads the link, or no link. The choice
# labels are in the background picture, right of their buttons.
dialog 916 size=250x102 style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_SETFONT face="System" points=10 caption="Channel Link"
  control 2802 button at=30,30 size=10x10 style=WS_TABSTOP|BS_OWNERDRAW
  control 2803 button at=30,48 size=10x10 style=WS_TABSTOP|BS_OWNERDRAW
  control 2804 button at=30,66 size=10x10 style=WS_TABSTOP|BS_OWNERDRAW
  control 2805 button at=160,82 size=25x12 style=WS_TABSTOP|BS_OWNERDRAW
  control 2806 button at=200,82 size=25x12 style=WS_TABSTOP|BS_OWNERDRAW
  control 2807 button at=4,84 size=12x10 style=BS_OWNERDRAW hidden
  control 2808 button at=18,84 size=12x10 style=BS_OWNERDRAW hidden
  control 2809 button at=32,84 size=12x10 style=BS_OWNERDRAW hidden
end

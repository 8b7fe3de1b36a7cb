# Transfer progress window: a caption-less pop-up shown while whole-device transfers run.
dialog 104 size=223x30 style=WS_POPUP|DS_MODALFRAME|DS_SETFONT face="Arial" points=10
  control 1414 progress at=23,10  size=137x12 style=WS_BORDER
  control 1433 static   at=148,32 size=29x9 hidden disabled
end

# Accelerator table of the main frame: one "<keys> <command>" line per key; every entry is a virtual key.
accelerators 128
  Ctrl+N          57600   # new document
  Ctrl+O          57601   # open document
  Ctrl+S          57603   # save document
  Ctrl+P          57607   # print
  Ctrl+Z          57643   # undo
  Alt+Backspace   57643
  Ctrl+X          57635   # cut
  Shift+Delete    57635
  Ctrl+C          57634   # copy
  Ctrl+Insert     57634
  Ctrl+V          57637   # paste
  Shift+Insert    57637
  F6              57680   # next pane
  Shift+F6        57681   # previous pane
end

# String table of the tuning application. "<id> text" serves both languages; "<id> zh=... en=..." one each.
strings
  # Application name and the document template's strings (window title, document name, new-file name,
  # filter name, filter extension, file type id, file type name), separated by line feeds.
  128   "VORN-TARSAV2.HI"
  129   "\nVORN-TARSAV2.HI\nVORN-TARSELV2.HI\n\n\nVORN-TARSAV2.HI.Document\nVORN-TARSAV2.HI Document"
  57344 "VORN-TARSAV2.HI"
  # Start-up cannot prepare the network layer.
  105   zh="网络初始化失败。" en="The network layer could not be initialised."
  # The class library's print job: the print-to-file dialog (default extension, file name, filter,
  # title) and the failure to start a document.
  61509 "prn"
  61510 "Output.prn"
  61511 zh="打印机文件 (*.prn)|*.prn|所有文件 (*.*)|*.*||" en="Printer Files (*.prn)|*.prn|All Files (*.*)|*.*||"
  61512 zh="打印到文件" en="Print to File"
  61702 zh="无法开始打印作业。" en="Could not start print job."
end

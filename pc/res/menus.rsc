# Menus: "popup" opens a sub-menu closed by "end"; "item <command> "text""; "separator".
# Items may carry the words grayed, disabled, checked.

# Menu of the main frame; start-up removes it, so only its accelerators (table 128) are ever used.
menu 128
  popup "文件(&F)"
    item 57600 "新建(&N)\tCtrl+N"
    item 57601 "打开(&O)...\tCtrl+O"
    item 57603 "保存(&S)\tCtrl+S"
    separator
    item 57607 "打印(&P)...\tCtrl+P"
    separator
    item 57665 "退出(&X)"
  end
  popup "编辑(&E)"
    item 57643 "撤消(&U)\tCtrl+Z"
    separator
    item 57635 "剪切(&T)\tCtrl+X"
    item 57634 "复制(&C)\tCtrl+C"
    item 57637 "粘贴(&P)\tCtrl+V"
  end
end

# Popups of the main view, Chinese. Sub-menu 0: main popup; 1: speaker roles (32793 + role code);
# 2: sound effects.
menu 455
  popup "主菜单"
    item 32777 "固件更新"
    item 32868 "自定义音源"
    item 32864 "音源音量"
    item 32774 "英文"
    item 32776 "关于"
  end
  popup "喇叭类型"
    item 32793 "空"
    popup "前置"
      popup "前左"
        item 32794 "高频"
        item 32795 "中频"
        item 32796 "低频"
        item 32797 "中高频"
        item 32798 "中低频"
        item 32799 "全频"
      end
      popup "前右"
        item 32800 "高频"
        item 32801 "中频"
        item 32802 "低频"
        item 32803 "中高频"
        item 32804 "中低频"
        item 32805 "全频"
      end
    end
    popup "后置"
      popup "后左"
        item 32806 "高频"
        item 32807 "低频"
        item 32808 "全频"
      end
      popup "后右"
        item 32809 "高频"
        item 32810 "低频"
        item 32811 "全频"
      end
    end
    popup "中置"
      item 32812 "高频"
      item 32813 "低频"
      item 32814 "全频"
    end
    popup "超低"
      item 32815 "左超低"
      item 32816 "右超低"
      item 32817 "超低"
    end
    popup "环绕"
      item 32818 "左环绕"
      item 32819 "右环绕"
    end
  end
  popup "音效"
    item 32771 "音效调用"
    item 32772 "音效保存"
  end
end

# The same popups in English. Sub-menu 0: main popup; 1: sound effects; 2: speaker roles
# (32832 + role code).
menu 456
  popup "Main"
    item 32777 "Firmware Update"
    item 32869 "Custom audio source"
    item 32865 "SourceVolume"
    item 32774 "Chinese"
    item 32776 "About"
  end
  popup "Sound effect"
    item 32826 "Open"
    item 32827 "Save"
  end
  popup "Speaker"
    item 32832 "Empty"
    popup "Front"
      popup "Left"
        item 32833 "Tweeter"
        item 32834 "Midrange"
        item 32835 "Woofer"
        item 32836 "Midrange Tweeter"
        item 32837 "Midrange Woofer"
        item 32838 "Full"
      end
      popup "Right"
        item 32839 "Tweeter"
        item 32840 "Midrange"
        item 32841 "Woofer"
        item 32842 "Midrange Tweeter"
        item 32843 "Midrange Woofer"
        item 32844 "Full"
      end
    end
    popup "Rear"
      popup "Left"
        item 32845 "Tweeter"
        item 32846 "Woofer"
        item 32847 "Full"
      end
      popup "Right"
        item 32848 "Tweeter"
        item 32849 "Woofer"
        item 32850 "Full"
      end
    end
    popup "Center"
      item 32851 "Tweeter"
      item 32852 "Woofer"
      item 32853 "Full"
    end
    popup "Subwoofer"
      item 32854 "L-Subwoofer"
      item 32855 "R-Subwoofer"
      item 32856 "Subwoofer"
    end
    popup "Surround"
      item 32857 "Surround-L"
      item 32858 "Surround-R"
    end
  end
end

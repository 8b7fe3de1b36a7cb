# The main editor form: one skinned page of 852 x 413 dialog units covered by a 1280 x 726 background.
# Columns of the channel strip are 54 units wide and start at x = 153, so that they line up with the
# EQ graph below them. Controls that no command shows stay in the template (the view binds them all).
# Picture-only buttons (the view's XP buttons) are owner-drawn: their class paints every state.
dialog 101 size=852x413 style=WS_CHILD|WS_BORDER|DS_SETFONT face="Arial" points=8

  # ---- Top bar: menu, tools, connection, window buttons ----
  control 2065 button at=4,3     size=43x16 style=WS_TABSTOP
  family 3415..3419 button at=52,3 size=43x16 step=46,0 style=WS_TABSTOP
  control 5714 button at=282,3   size=43x16 style=WS_TABSTOP|BS_OWNERDRAW
  control 1413 button at=690,3   size=48x15 style=WS_TABSTOP|BS_OWNERDRAW text="Connect"
  control 2282 button at=818,2   size=15x11 style=BS_OWNERDRAW
  control 2281 button at=835,2   size=15x11 style=BS_OWNERDRAW
  control 1873 static at=340,4   size=200x12 style=SS_CENTER hidden
  control 2284 static at=340,4   size=200x12 style=SS_CENTER|SS_CENTERIMAGE hidden
  control 1483 static at=340,16  size=200x9 style=SS_CENTER hidden
  control 1002 edit   at=560,4   size=120x12 style=ES_AUTOHSCROLL|ES_READONLY hidden disabled
  control 8800 button at=750,4   size=32x13 style=BS_OWNERDRAW hidden
  family 8801..8804 button at=560,4 size=30x12 style=BS_OWNERDRAW step=32,0 hidden text="Program"
  control 8805 button at=690,20  size=43x16 hidden
  control 8806 button at=740,20  size=43x16 hidden
  control 8807 button at=790,20  size=30x12 hidden

  # ---- Channel strip, one column per output channel ----
  family 6703..6714 button at=156,26 size=48x14 step=54,0 style=WS_TABSTOP|BS_OWNERDRAW
  family 8650..8661 static at=156,39 size=15x24 step=54,0 style=SS_NOTIFY
  family 8610..8621 edit   at=174,44 size=30x10 step=54,0 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  family 8630..8641 updown at=204,44 size=8x10  step=54,0 style=UDS_ARROWKEYS hidden
  family 6042..6053 button at=164,64 size=32x10 step=54,0 style=WS_TABSTOP|BS_OWNERDRAW
  family 5690..5701 button at=168,71 size=24x9  step=54,0 hidden
  family 1944..1955 button at=164,80 size=32x10 step=54,0 style=WS_TABSTOP|BS_OWNERDRAW text="POL"
  family 5702..5713 button at=164,95 size=32x10 step=54,0 style=WS_TABSTOP|BS_OWNERDRAW
  family 3400..3411 button at=154,108 size=52x11 step=54,0 style=WS_TABSTOP
  family 5715..5725 button at=203,111 size=10x8 style=BS_OWNERDRAW step=54,0 hidden
  family 2428..2439 static at=156,17 size=48x9 step=54,0 style=SS_CENTER hidden text="CH{n}"
  family 8600..8605 combobox at=156,120 size=48x60 step=108,0 style=CBS_DROPDOWNLIST|WS_VSCROLL hidden

  # ---- Channel list on the right ----
  family 2103..2114 button at=818,26 size=32x12 step=0,15 style=WS_TABSTOP|BS_OWNERDRAW text="Line"

  # ---- Left panel: sources, master volume, delay unit, linking ----
  control 2400 button at=6,26    size=53x11 style=WS_TABSTOP
  control 9400 button at=6,40    size=53x11 style=WS_TABSTOP
  control 9300 edit   at=64,41   size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 9301 updown at=94,41   size=8x10  style=UDS_ARROWKEYS hidden
  control 2227 static at=6,56    size=107x15 style=SS_NOTIFY
  control 2225 edit   at=6,75    size=36x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2226 updown at=42,75   size=8x10  style=UDS_ARROWKEYS hidden
  control 2280 button at=54,75   size=32x10 style=WS_TABSTOP|BS_OWNERDRAW
  # Delay units 0, 1, 2; these buttons paint their text over a shared picture.
  control 2285 button at=6,90    size=27x10 style=WS_TABSTOP text="ms"
  control 2286 button at=35,90   size=27x10 style=WS_TABSTOP text="cm"
  control 2287 button at=64,90   size=27x10 style=WS_TABSTOP text="inch"
  control 2307 button at=6,90    size=27x10 hidden text="ms"
  control 2308 button at=35,90   size=27x10 hidden text="cm"
  control 2309 button at=64,90   size=27x10 hidden text="inch"
  control 2064 button at=96,90   size=53x11 hidden
  control 2247 button at=6,106   size=37x12 style=WS_TABSTOP|BS_OWNERDRAW text="link"
  control 2248 button at=46,106  size=30x12 style=BS_OWNERDRAW hidden text="link34"
  control 2249 button at=78,106  size=27x12 style=BS_OWNERDRAW hidden text="Link56"
  control 2250 button at=108,106 size=30x12 style=BS_OWNERDRAW hidden text="linkall"
  control 2440 static at=6,4     size=1x1 hidden text="未知曲目名.mp3"
  control 2441 static at=6,4     size=1x1 hidden text="0:00:00/0:00:00"

  # ---- Car picture: 20 speaker positions, left side, centre line and right side, front at the top.
  # Position k has the delay edit 2580 + k and its spin 2610 + k; its button is named by the table of
  # positions (2700 + k only for some). Positions 7 and 10 belong to no role and stay hidden. ----
  control 2700 button at=4,127 size=14x12 text="CH1"
  control 2701 button at=104,127 size=14x12 text="CH2"
  control 2702 button at=4,141 size=14x12 text="CH3"
  control 2703 button at=104,141 size=14x12 text="CH4"
  control 2704 button at=4,155 size=14x12 text="CH5"
  control 2705 button at=104,155 size=14x12 text="CH6"
  control 2706 button at=4,197 size=14x12 text="CH7"
  control 2707 button at=4,225 size=14x12 text="CH8" hidden
  control 2708 button at=4,211 size=14x12 text="CH9"
  control 2709 button at=104,197 size=14x12 text="CH10"
  control 2710 button at=104,225 size=14x12 text="CH11" hidden
  control 2711 button at=104,211 size=14x12 text="CH12"
  control 2712 button at=54,225 size=14x12 text="CH13"
  control 2713 button at=54,239 size=14x12 text="CH14"
  control 2714 button at=54,253 size=14x12 text="CH15"
  control 2715 button at=54,141 size=14x12 text="CH16"
  control 2716 button at=54,155 size=14x12 text="CH17"
  control 2717 button at=54,127 size=14x12 text="CH18"
  control 2718 button at=4,183 size=14x12 text="CH19"
  control 2719 button at=104,183 size=14x12 text="CH20"
  control 2580 edit   at=19,128 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2581 edit   at=19,142 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2582 edit   at=19,156 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2583 edit   at=119,128 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2584 edit   at=119,142 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2585 edit   at=119,156 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2586 edit   at=19,198 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2587 edit   at=19,226 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP hidden
  control 2588 edit   at=19,212 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2589 edit   at=119,198 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2590 edit   at=119,226 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP hidden
  control 2591 edit   at=119,212 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2592 edit   at=69,226 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2593 edit   at=69,240 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2594 edit   at=69,254 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2595 edit   at=69,142 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2596 edit   at=69,156 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2597 edit   at=69,128 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2598 edit   at=19,184 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2599 edit   at=119,184 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 2610 updown at=49,128 size=4x10 style=UDS_ARROWKEYS hidden
  control 2611 updown at=49,142 size=4x10 style=UDS_ARROWKEYS hidden
  control 2612 updown at=49,156 size=4x10 style=UDS_ARROWKEYS hidden
  control 2613 updown at=149,128 size=4x10 style=UDS_ARROWKEYS hidden
  control 2614 updown at=149,142 size=4x10 style=UDS_ARROWKEYS hidden
  control 2615 updown at=149,156 size=4x10 style=UDS_ARROWKEYS hidden
  control 2616 updown at=49,198 size=4x10 style=UDS_ARROWKEYS hidden
  control 2617 updown at=49,226 size=4x10 style=UDS_ARROWKEYS hidden
  control 2618 updown at=49,212 size=4x10 style=UDS_ARROWKEYS hidden
  control 2619 updown at=149,198 size=4x10 style=UDS_ARROWKEYS hidden
  control 2620 updown at=149,226 size=4x10 style=UDS_ARROWKEYS hidden
  control 2621 updown at=149,212 size=4x10 style=UDS_ARROWKEYS hidden
  control 2622 updown at=99,226 size=4x10 style=UDS_ARROWKEYS hidden
  control 2623 updown at=99,240 size=4x10 style=UDS_ARROWKEYS hidden
  control 2624 updown at=99,254 size=4x10 style=UDS_ARROWKEYS hidden
  control 2625 updown at=99,142 size=4x10 style=UDS_ARROWKEYS hidden
  control 2626 updown at=99,156 size=4x10 style=UDS_ARROWKEYS hidden
  control 2627 updown at=99,128 size=4x10 style=UDS_ARROWKEYS hidden
  control 2628 updown at=49,184 size=4x10 style=UDS_ARROWKEYS hidden
  control 2629 updown at=149,184 size=4x10 style=UDS_ARROWKEYS hidden
  family 2066..2069 button at=6,126  size=30x12 style=BS_OWNERDRAW step=34,0 hidden
  control 2070 button at=6,112   size=37x12 style=BS_OWNERDRAW hidden text="Open"
  control 2071 button at=46,112  size=37x12 style=BS_OWNERDRAW hidden text="Save"
  control 2072 static at=86,112  size=60x10 hidden
  control 8914 button at=66,128  size=8x5 style=BS_OWNERDRAW hidden text="Up"
  control 8915 button at=66,133  size=8x5 style=BS_OWNERDRAW hidden text="Down"
  control 8916 button at=140,128 size=8x5 style=BS_OWNERDRAW hidden text="Up"
  control 8917 button at=140,133 size=8x5 style=BS_OWNERDRAW hidden text="Down"
  control 8918 button at=66,142  size=8x5 style=BS_OWNERDRAW hidden text="Up"
  control 8919 button at=66,147  size=8x5 style=BS_OWNERDRAW hidden text="Down"
  control 8920 button at=140,142 size=8x5 style=BS_OWNERDRAW hidden text="Up"
  control 8921 button at=140,147 size=8x5 style=BS_OWNERDRAW hidden text="Down"
  control 8922 button at=66,156  size=8x5 style=BS_OWNERDRAW hidden text="Up"
  control 8923 button at=66,161  size=8x5 style=BS_OWNERDRAW hidden text="Down"
  control 8924 button at=140,156 size=8x5 style=BS_OWNERDRAW hidden text="Up"
  control 8925 button at=140,161 size=8x5 style=BS_OWNERDRAW hidden text="Down"
  family 8960..8965 static at=6,268 size=22x9 step=24,0 hidden

  # ---- EQ graph and the output-EQ panel's container ----
  control 1000 static at=153,124 size=648x146 style=SS_NOTIFY
  control 1368 tab    at=150,273 size=700x140 style=WS_TABSTOP

  # ---- Crossovers and EQ commands, below the car picture ----
  control 5510 button at=4,280   size=53x11 style=WS_TABSTOP
  control 5511 button at=60,280  size=53x11 style=WS_TABSTOP
  control 5500 edit   at=116,281 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5501 updown at=146,281 size=4x10  style=UDS_ARROWKEYS hidden
  control 5512 button at=4,296   size=53x11 style=WS_TABSTOP
  control 5513 button at=60,296  size=53x11 style=WS_TABSTOP
  control 5502 edit   at=116,297 size=30x10 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5503 updown at=146,297 size=4x10  style=UDS_ARROWKEYS hidden
  control 2331 button at=4,314   size=43x12 style=WS_TABSTOP
  control 2388 button at=52,314  size=43x12 style=WS_TABSTOP
  control 2228 button at=100,314 size=43x12 style=BS_OWNERDRAW hidden text="Reset"
  control 2299 button at=100,330 size=43x12 style=BS_OWNERDRAW hidden text="Reset"
  control 2306 button at=52,330  size=43x12 style=BS_OWNERDRAW hidden text="Reset"
  control 2246 button at=4,330   size=43x12 style=BS_OWNERDRAW hidden text="editDelay"
  family 2384..2387 edit   at=4,346 size=30x10 step=36,0 hidden
  family 8646..8649 updown at=34,346 size=6x10 step=36,0 hidden

  # ---- Ten-band EQ page (kept hidden; the output-EQ panel replaces it) ----
  family 2321..2330 button at=160,280 size=24x10 step=30,0 hidden
  family 2332..2351 edit   at=160,292 size=28x10 step=30,0 columns=10 rowstep=0,12 skip=2335..2338,2340,2349,2350 hidden
  family 1004..1012 edit   at=160,316 size=28x10 step=30,0 skip=1007 hidden
  family 2352..2381 updown at=188,292 size=2x10 step=30,0 columns=10 rowstep=0,12 hidden
  control 2382 button at=460,280 size=20x10 hidden text="<"
  control 2383 button at=482,280 size=20x10 hidden text=">"

  # ---- Routing matrix, 12 inputs by 12 outputs ----
  family 7001..7144 button at=520,280 size=7x7 style=BS_OWNERDRAW step=8,0 columns=12 rowstep=0,8 hidden

  # ---- Meters and progress bars ----
  family 1404..1409 static at=600,360 size=40x6 step=0,7 hidden
  control 2399 static   at=6,396 size=140x8 hidden
  control 1414 progress at=560,18 size=120x5 hidden
  control 2397 progress at=560,24 size=120x5 hidden
  control 2417 progress at=560,30 size=120x5 hidden
  control 1970 static   at=4,360 size=20x20 style=SS_BITMAP hidden
end

# The output EQ panel: 31 band columns (number, frequency, Q, gain, gain slider, bypass) over a
# 1054 x 247 background, a child of the main form's tab control 1368. The bypass-all, EQ-mode,
# reset, crossover and limiter controls lie beyond the last column, stacked at the right edge,
# outside the part of the panel the tab control shows. Spins are hidden: their edits show the value.
dialog 136 size=1006x336 style=WS_CHILD|DS_CONTROL|DS_SETFONT face="Arial" points=7

  # ---- Band numbers 5280 + i ----
  control 5280 static at=36,3 size=22x8 style=SS_CENTER text="1"
  control 5281 static at=62,3 size=22x8 style=SS_CENTER text="2"
  control 5282 static at=87,3 size=22x8 style=SS_CENTER text="3"
  control 5283 static at=113,3 size=22x8 style=SS_CENTER text="4"
  control 5284 static at=139,3 size=22x8 style=SS_CENTER text="5"
  control 5285 static at=164,3 size=22x8 style=SS_CENTER text="6"
  control 5286 static at=190,3 size=22x8 style=SS_CENTER text="7"
  control 5287 static at=215,3 size=22x8 style=SS_CENTER text="8"
  control 5288 static at=241,3 size=22x8 style=SS_CENTER text="9"
  control 5289 static at=267,3 size=22x8 style=SS_CENTER text="10"
  control 5290 static at=292,3 size=22x8 style=SS_CENTER text="11"
  control 5291 static at=318,3 size=22x8 style=SS_CENTER text="12"
  control 5292 static at=344,3 size=22x8 style=SS_CENTER text="13"
  control 5293 static at=369,3 size=22x8 style=SS_CENTER text="14"
  control 5294 static at=395,3 size=22x8 style=SS_CENTER text="15"
  control 5295 static at=420,3 size=22x8 style=SS_CENTER text="16"
  control 5296 static at=446,3 size=22x8 style=SS_CENTER text="17"
  control 5297 static at=472,3 size=22x8 style=SS_CENTER text="18"
  control 5298 static at=497,3 size=22x8 style=SS_CENTER text="19"
  control 5299 static at=523,3 size=22x8 style=SS_CENTER text="20"
  control 5300 static at=549,3 size=22x8 style=SS_CENTER text="21"
  control 5301 static at=574,3 size=22x8 style=SS_CENTER text="22"
  control 5302 static at=600,3 size=22x8 style=SS_CENTER text="23"
  control 5303 static at=626,3 size=22x8 style=SS_CENTER text="24"
  control 5304 static at=651,3 size=22x8 style=SS_CENTER text="25"
  control 5305 static at=677,3 size=22x8 style=SS_CENTER text="26"
  control 5306 static at=702,3 size=22x8 style=SS_CENTER text="27"
  control 5307 static at=728,3 size=22x8 style=SS_CENTER text="28"
  control 5308 static at=754,3 size=22x8 style=SS_CENTER text="29"
  control 5309 static at=779,3 size=22x8 style=SS_CENTER text="30"
  control 5310 static at=805,3 size=22x8 style=SS_CENTER text="31"

  # ---- Frequencies 5200 + i and their spins 5240 + i ----
  control 5200 edit   at=36,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5240 updown at=58,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5201 edit   at=62,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5241 updown at=84,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5202 edit   at=87,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5242 updown at=109,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5203 edit   at=113,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5243 updown at=135,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5204 edit   at=139,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5244 updown at=161,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5205 edit   at=164,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5245 updown at=186,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5206 edit   at=190,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5246 updown at=212,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5207 edit   at=215,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5247 updown at=237,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5208 edit   at=241,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5248 updown at=263,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5209 edit   at=267,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5249 updown at=289,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5210 edit   at=292,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5250 updown at=314,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5211 edit   at=318,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5251 updown at=340,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5212 edit   at=344,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5252 updown at=366,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5213 edit   at=369,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5253 updown at=391,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5214 edit   at=395,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5254 updown at=417,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5215 edit   at=420,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5255 updown at=442,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5216 edit   at=446,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5256 updown at=468,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5217 edit   at=472,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5257 updown at=494,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5218 edit   at=497,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5258 updown at=519,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5219 edit   at=523,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5259 updown at=545,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5220 edit   at=549,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5260 updown at=571,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5221 edit   at=574,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5261 updown at=596,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5222 edit   at=600,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5262 updown at=622,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5223 edit   at=626,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5263 updown at=648,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5224 edit   at=651,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5264 updown at=673,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5225 edit   at=677,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5265 updown at=699,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5226 edit   at=702,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5266 updown at=724,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5227 edit   at=728,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5267 updown at=750,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5228 edit   at=754,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5268 updown at=776,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5229 edit   at=779,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5269 updown at=801,17 size=2x9 style=UDS_ARROWKEYS hidden
  control 5230 edit   at=805,17 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5270 updown at=827,17 size=2x9 style=UDS_ARROWKEYS hidden

  # ---- Qs 4500 + i and their spins 4540 + i ----
  control 4500 edit   at=36,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4540 updown at=58,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4501 edit   at=62,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4541 updown at=84,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4502 edit   at=87,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4542 updown at=109,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4503 edit   at=113,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4543 updown at=135,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4504 edit   at=139,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4544 updown at=161,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4505 edit   at=164,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4545 updown at=186,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4506 edit   at=190,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4546 updown at=212,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4507 edit   at=215,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4547 updown at=237,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4508 edit   at=241,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4548 updown at=263,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4509 edit   at=267,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4549 updown at=289,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4510 edit   at=292,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4550 updown at=314,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4511 edit   at=318,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4551 updown at=340,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4512 edit   at=344,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4552 updown at=366,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4513 edit   at=369,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4553 updown at=391,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4514 edit   at=395,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4554 updown at=417,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4515 edit   at=420,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4555 updown at=442,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4516 edit   at=446,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4556 updown at=468,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4517 edit   at=472,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4557 updown at=494,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4518 edit   at=497,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4558 updown at=519,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4519 edit   at=523,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4559 updown at=545,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4520 edit   at=549,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4560 updown at=571,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4521 edit   at=574,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4561 updown at=596,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4522 edit   at=600,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4562 updown at=622,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4523 edit   at=626,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4563 updown at=648,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4524 edit   at=651,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4564 updown at=673,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4525 edit   at=677,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4565 updown at=699,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4526 edit   at=702,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4566 updown at=724,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4527 edit   at=728,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4567 updown at=750,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4528 edit   at=754,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4568 updown at=776,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4529 edit   at=779,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4569 updown at=801,32 size=2x9 style=UDS_ARROWKEYS hidden
  control 4530 edit   at=805,32 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 4570 updown at=827,32 size=2x9 style=UDS_ARROWKEYS hidden

  # ---- Gains 5000 + i and their spins 5040 + i ----
  control 5000 edit   at=36,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5040 updown at=58,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5001 edit   at=62,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5041 updown at=84,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5002 edit   at=87,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5042 updown at=109,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5003 edit   at=113,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5043 updown at=135,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5004 edit   at=139,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5044 updown at=161,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5005 edit   at=164,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5045 updown at=186,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5006 edit   at=190,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5046 updown at=212,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5007 edit   at=215,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5047 updown at=237,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5008 edit   at=241,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5048 updown at=263,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5009 edit   at=267,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5049 updown at=289,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5010 edit   at=292,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5050 updown at=314,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5011 edit   at=318,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5051 updown at=340,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5012 edit   at=344,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5052 updown at=366,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5013 edit   at=369,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5053 updown at=391,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5014 edit   at=395,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5054 updown at=417,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5015 edit   at=420,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5055 updown at=442,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5016 edit   at=446,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5056 updown at=468,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5017 edit   at=472,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5057 updown at=494,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5018 edit   at=497,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5058 updown at=519,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5019 edit   at=523,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5059 updown at=545,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5020 edit   at=549,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5060 updown at=571,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5021 edit   at=574,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5061 updown at=596,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5022 edit   at=600,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5062 updown at=622,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5023 edit   at=626,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5063 updown at=648,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5024 edit   at=651,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5064 updown at=673,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5025 edit   at=677,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5065 updown at=699,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5026 edit   at=702,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5066 updown at=724,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5027 edit   at=728,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5067 updown at=750,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5028 edit   at=754,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5068 updown at=776,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5029 edit   at=779,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5069 updown at=801,46 size=2x9 style=UDS_ARROWKEYS hidden
  control 5030 edit   at=805,46 size=22x9 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 5070 updown at=827,46 size=2x9 style=UDS_ARROWKEYS hidden

  # ---- Gain sliders 5100 + i ----
  control 5100 static at=37,60 size=20x61 style=SS_NOTIFY
  control 5101 static at=63,60 size=20x61 style=SS_NOTIFY
  control 5102 static at=88,60 size=20x61 style=SS_NOTIFY
  control 5103 static at=114,60 size=20x61 style=SS_NOTIFY
  control 5104 static at=140,60 size=20x61 style=SS_NOTIFY
  control 5105 static at=165,60 size=20x61 style=SS_NOTIFY
  control 5106 static at=191,60 size=20x61 style=SS_NOTIFY
  control 5107 static at=216,60 size=20x61 style=SS_NOTIFY
  control 5108 static at=242,60 size=20x61 style=SS_NOTIFY
  control 5109 static at=268,60 size=20x61 style=SS_NOTIFY
  control 5110 static at=293,60 size=20x61 style=SS_NOTIFY
  control 5111 static at=319,60 size=20x61 style=SS_NOTIFY
  control 5112 static at=345,60 size=20x61 style=SS_NOTIFY
  control 5113 static at=370,60 size=20x61 style=SS_NOTIFY
  control 5114 static at=396,60 size=20x61 style=SS_NOTIFY
  control 5115 static at=421,60 size=20x61 style=SS_NOTIFY
  control 5116 static at=447,60 size=20x61 style=SS_NOTIFY
  control 5117 static at=473,60 size=20x61 style=SS_NOTIFY
  control 5118 static at=498,60 size=20x61 style=SS_NOTIFY
  control 5119 static at=524,60 size=20x61 style=SS_NOTIFY
  control 5120 static at=550,60 size=20x61 style=SS_NOTIFY
  control 5121 static at=575,60 size=20x61 style=SS_NOTIFY
  control 5122 static at=601,60 size=20x61 style=SS_NOTIFY
  control 5123 static at=627,60 size=20x61 style=SS_NOTIFY
  control 5124 static at=652,60 size=20x61 style=SS_NOTIFY
  control 5125 static at=678,60 size=20x61 style=SS_NOTIFY
  control 5126 static at=703,60 size=20x61 style=SS_NOTIFY
  control 5127 static at=729,60 size=20x61 style=SS_NOTIFY
  control 5128 static at=755,60 size=20x61 style=SS_NOTIFY
  control 5129 static at=780,60 size=20x61 style=SS_NOTIFY
  control 5130 static at=806,60 size=20x61 style=SS_NOTIFY

  # ---- Band bypass buttons 5320 + i ----
  control 5320 button at=39,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5321 button at=65,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5322 button at=90,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5323 button at=116,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5324 button at=142,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5325 button at=167,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5326 button at=193,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5327 button at=218,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5328 button at=244,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5329 button at=270,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5330 button at=295,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5331 button at=321,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5332 button at=347,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5333 button at=372,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5334 button at=398,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5335 button at=423,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5336 button at=449,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5337 button at=475,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5338 button at=500,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5339 button at=526,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5340 button at=552,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5341 button at=577,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5342 button at=603,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5343 button at=629,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5344 button at=654,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5345 button at=680,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5346 button at=705,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5347 button at=731,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5348 button at=757,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5349 button at=782,148 size=16x12 style=BS_OWNERDRAW text="BY"
  control 5350 button at=808,148 size=16x12 style=BS_OWNERDRAW text="BY"

  # ---- Bypass-all, EQ mode and reset ----
  control 1870 button   at=845,39 size=60x14 style=BS_AUTOCHECKBOX|WS_TABSTOP text="Bypass"
  control 1976 button   at=845,39 size=60x14 style=BS_OWNERDRAW
  control 5686 button   at=845,39 size=60x14 style=BS_OWNERDRAW
  control 5687 button   at=845,39 size=60x14 style=BS_OWNERDRAW

  # ---- Crossovers: family and slope lists, frequency edits with their spins ----
  control 1001 combobox at=845,39 size=60x100 style=CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP
  control 1014 combobox at=845,39 size=60x100 style=CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP
  control 1013 combobox at=845,39 size=60x100 style=CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP
  control 1015 combobox at=845,39 size=60x100 style=CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP
  control 1004 edit     at=845,39 size=50x14 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 1351 updown   at=895,39 size=10x14 style=UDS_ARROWKEYS
  control 1005 edit     at=845,39 size=50x14 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 1352 updown   at=895,39 size=10x14 style=UDS_ARROWKEYS

  # ---- Limiter threshold, attack and release, channel gain ----
  control 1010 edit     at=845,39 size=50x14 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 1308 updown   at=895,39 size=10x14 style=UDS_ARROWKEYS
  control 1609 edit     at=845,39 size=50x14 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 1613 updown   at=895,39 size=10x14 style=UDS_ARROWKEYS
  control 1614 combobox at=845,39 size=60x100 style=CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP
  control 1625 edit     at=845,39 size=50x14 style=ES_CENTER|ES_AUTOHSCROLL|WS_TABSTOP
  control 1626 updown   at=895,39 size=10x14 style=UDS_ARROWKEYS
end

# Mix grid window: 12 output columns of 20 input rows, a slider and a level field per cell; the
# background picture (737/838) carries the title, the row and column names.
dialog 402 size=1014x478 style=WS_POPUP|DS_SETFONT face="Arial" points=7
  control 2281 button at=994,1 size=20x10
  control 6500 static at=83,50 size=18x14 style=SS_NOTIFY
  control 6501 static at=83,70 size=18x14 style=SS_NOTIFY
  control 6502 static at=83,89 size=18x14 style=SS_NOTIFY
  control 6503 static at=83,107 size=18x14 style=SS_NOTIFY
  control 6504 static at=83,126 size=18x14 style=SS_NOTIFY
  control 6505 static at=83,145 size=18x14 style=SS_NOTIFY
  control 6506 static at=83,164 size=18x14 style=SS_NOTIFY
  control 6507 static at=83,182 size=18x14 style=SS_NOTIFY
  control 6508 static at=83,200 size=18x14 style=SS_NOTIFY
  control 6509 static at=83,219 size=18x14 style=SS_NOTIFY
  control 6510 static at=83,238 size=18x14 style=SS_NOTIFY
  control 6511 static at=83,256 size=18x14 style=SS_NOTIFY
  control 6512 static at=83,274 size=18x14 style=SS_NOTIFY
  control 6513 static at=83,291 size=18x14 style=SS_NOTIFY
  control 6514 static at=83,311 size=18x14 style=SS_NOTIFY
  control 6515 static at=83,330 size=18x14 style=SS_NOTIFY
  control 6516 static at=83,349 size=18x14 style=SS_NOTIFY
  control 6517 static at=83,368 size=18x14 style=SS_NOTIFY
  control 6518 static at=83,387 size=18x14 style=SS_NOTIFY
  control 6519 static at=83,405 size=18x14 style=SS_NOTIFY
  control 6520 static at=164,50 size=18x14 style=SS_NOTIFY
  control 6521 static at=164,70 size=18x14 style=SS_NOTIFY
  control 6522 static at=164,89 size=18x14 style=SS_NOTIFY
  control 6523 static at=164,107 size=18x14 style=SS_NOTIFY
  control 6524 static at=164,126 size=18x14 style=SS_NOTIFY
  control 6525 static at=164,145 size=18x14 style=SS_NOTIFY
  control 6526 static at=164,164 size=18x14 style=SS_NOTIFY
  control 6527 static at=164,182 size=18x14 style=SS_NOTIFY
  control 6528 static at=164,200 size=18x14 style=SS_NOTIFY
  control 6529 static at=164,219 size=18x14 style=SS_NOTIFY
  control 6530 static at=164,238 size=18x14 style=SS_NOTIFY
  control 6531 static at=164,256 size=18x14 style=SS_NOTIFY
  control 6532 static at=164,274 size=18x14 style=SS_NOTIFY
  control 6533 static at=164,291 size=18x14 style=SS_NOTIFY
  control 6534 static at=164,311 size=18x14 style=SS_NOTIFY
  control 6535 static at=164,330 size=18x14 style=SS_NOTIFY
  control 6536 static at=164,349 size=18x14 style=SS_NOTIFY
  control 6537 static at=164,368 size=18x14 style=SS_NOTIFY
  control 6538 static at=164,387 size=18x14 style=SS_NOTIFY
  control 6539 static at=164,405 size=18x14 style=SS_NOTIFY
  control 6540 static at=241,50 size=18x14 style=SS_NOTIFY
  control 6541 static at=241,70 size=18x14 style=SS_NOTIFY
  control 6542 static at=241,89 size=18x14 style=SS_NOTIFY
  control 6543 static at=241,107 size=18x14 style=SS_NOTIFY
  control 6544 static at=241,126 size=18x14 style=SS_NOTIFY
  control 6545 static at=241,145 size=18x14 style=SS_NOTIFY
  control 6546 static at=241,164 size=18x14 style=SS_NOTIFY
  control 6547 static at=241,182 size=18x14 style=SS_NOTIFY
  control 6548 static at=241,200 size=18x14 style=SS_NOTIFY
  control 6549 static at=241,219 size=18x14 style=SS_NOTIFY
  control 6550 static at=241,238 size=18x14 style=SS_NOTIFY
  control 6551 static at=241,256 size=18x14 style=SS_NOTIFY
  control 6552 static at=241,274 size=18x14 style=SS_NOTIFY
  control 6553 static at=241,291 size=18x14 style=SS_NOTIFY
  control 6554 static at=241,311 size=18x14 style=SS_NOTIFY
  control 6555 static at=241,330 size=18x14 style=SS_NOTIFY
  control 6556 static at=241,349 size=18x14 style=SS_NOTIFY
  control 6557 static at=241,368 size=18x14 style=SS_NOTIFY
  control 6558 static at=241,387 size=18x14 style=SS_NOTIFY
  control 6559 static at=241,405 size=18x14 style=SS_NOTIFY
  control 6560 static at=315,50 size=18x14 style=SS_NOTIFY
  control 6561 static at=315,70 size=18x14 style=SS_NOTIFY
  control 6562 static at=315,89 size=18x14 style=SS_NOTIFY
  control 6563 static at=315,107 size=18x14 style=SS_NOTIFY
  control 6564 static at=315,126 size=18x14 style=SS_NOTIFY
  control 6565 static at=315,145 size=18x14 style=SS_NOTIFY
  control 6566 static at=315,164 size=18x14 style=SS_NOTIFY
  control 6567 static at=315,182 size=18x14 style=SS_NOTIFY
  control 6568 static at=315,200 size=18x14 style=SS_NOTIFY
  control 6569 static at=315,219 size=18x14 style=SS_NOTIFY
  control 6570 static at=315,238 size=18x14 style=SS_NOTIFY
  control 6571 static at=315,256 size=18x14 style=SS_NOTIFY
  control 6572 static at=315,274 size=18x14 style=SS_NOTIFY
  control 6573 static at=315,291 size=18x14 style=SS_NOTIFY
  control 6574 static at=315,311 size=18x14 style=SS_NOTIFY
  control 6575 static at=315,330 size=18x14 style=SS_NOTIFY
  control 6576 static at=315,349 size=18x14 style=SS_NOTIFY
  control 6577 static at=315,368 size=18x14 style=SS_NOTIFY
  control 6578 static at=315,387 size=18x14 style=SS_NOTIFY
  control 6579 static at=315,405 size=18x14 style=SS_NOTIFY
  control 6580 static at=394,50 size=18x14 style=SS_NOTIFY
  control 6581 static at=394,70 size=18x14 style=SS_NOTIFY
  control 6582 static at=394,89 size=18x14 style=SS_NOTIFY
  control 6583 static at=394,107 size=18x14 style=SS_NOTIFY
  control 6584 static at=394,126 size=18x14 style=SS_NOTIFY
  control 6585 static at=394,145 size=18x14 style=SS_NOTIFY
  control 6586 static at=394,164 size=18x14 style=SS_NOTIFY
  control 6587 static at=394,182 size=18x14 style=SS_NOTIFY
  control 6588 static at=394,200 size=18x14 style=SS_NOTIFY
  control 6589 static at=394,219 size=18x14 style=SS_NOTIFY
  control 6590 static at=394,238 size=18x14 style=SS_NOTIFY
  control 6591 static at=394,256 size=18x14 style=SS_NOTIFY
  control 6592 static at=394,274 size=18x14 style=SS_NOTIFY
  control 6593 static at=394,291 size=18x14 style=SS_NOTIFY
  control 6594 static at=394,311 size=18x14 style=SS_NOTIFY
  control 6595 static at=394,330 size=18x14 style=SS_NOTIFY
  control 6596 static at=394,349 size=18x14 style=SS_NOTIFY
  control 6597 static at=394,368 size=18x14 style=SS_NOTIFY
  control 6598 static at=394,387 size=18x14 style=SS_NOTIFY
  control 6599 static at=394,405 size=18x14 style=SS_NOTIFY
  control 6600 static at=471,50 size=18x14 style=SS_NOTIFY
  control 6601 static at=471,70 size=18x14 style=SS_NOTIFY
  control 6602 static at=471,89 size=18x14 style=SS_NOTIFY
  control 6603 static at=471,107 size=18x14 style=SS_NOTIFY
  control 6604 static at=471,126 size=18x14 style=SS_NOTIFY
  control 6605 static at=471,145 size=18x14 style=SS_NOTIFY
  control 6606 static at=471,164 size=18x14 style=SS_NOTIFY
  control 6607 static at=471,182 size=18x14 style=SS_NOTIFY
  control 6608 static at=471,200 size=18x14 style=SS_NOTIFY
  control 6609 static at=471,219 size=18x14 style=SS_NOTIFY
  control 6610 static at=471,238 size=18x14 style=SS_NOTIFY
  control 6611 static at=471,256 size=18x14 style=SS_NOTIFY
  control 6612 static at=471,274 size=18x14 style=SS_NOTIFY
  control 6613 static at=471,291 size=18x14 style=SS_NOTIFY
  control 6614 static at=471,311 size=18x14 style=SS_NOTIFY
  control 6615 static at=471,330 size=18x14 style=SS_NOTIFY
  control 6616 static at=471,349 size=18x14 style=SS_NOTIFY
  control 6617 static at=471,368 size=18x14 style=SS_NOTIFY
  control 6618 static at=471,387 size=18x14 style=SS_NOTIFY
  control 6619 static at=471,405 size=18x14 style=SS_NOTIFY
  control 6620 static at=546,50 size=18x14 style=SS_NOTIFY
  control 6621 static at=546,70 size=18x14 style=SS_NOTIFY
  control 6622 static at=546,89 size=18x14 style=SS_NOTIFY
  control 6623 static at=546,107 size=18x14 style=SS_NOTIFY
  control 6624 static at=546,126 size=18x14 style=SS_NOTIFY
  control 6625 static at=546,145 size=18x14 style=SS_NOTIFY
  control 6626 static at=546,164 size=18x14 style=SS_NOTIFY
  control 6627 static at=546,182 size=18x14 style=SS_NOTIFY
  control 6628 static at=546,200 size=18x14 style=SS_NOTIFY
  control 6629 static at=546,219 size=18x14 style=SS_NOTIFY
  control 6630 static at=546,238 size=18x14 style=SS_NOTIFY
  control 6631 static at=546,256 size=18x14 style=SS_NOTIFY
  control 6632 static at=546,274 size=18x14 style=SS_NOTIFY
  control 6633 static at=546,291 size=18x14 style=SS_NOTIFY
  control 6634 static at=546,311 size=18x14 style=SS_NOTIFY
  control 6635 static at=546,330 size=18x14 style=SS_NOTIFY
  control 6636 static at=546,349 size=18x14 style=SS_NOTIFY
  control 6637 static at=546,368 size=18x14 style=SS_NOTIFY
  control 6638 static at=546,387 size=18x14 style=SS_NOTIFY
  control 6639 static at=546,405 size=18x14 style=SS_NOTIFY
  control 6640 static at=625,50 size=18x14 style=SS_NOTIFY
  control 6641 static at=625,70 size=18x14 style=SS_NOTIFY
  control 6642 static at=625,89 size=18x14 style=SS_NOTIFY
  control 6643 static at=625,107 size=18x14 style=SS_NOTIFY
  control 6644 static at=625,126 size=18x14 style=SS_NOTIFY
  control 6645 static at=625,145 size=18x14 style=SS_NOTIFY
  control 6646 static at=625,164 size=18x14 style=SS_NOTIFY
  control 6647 static at=625,182 size=18x14 style=SS_NOTIFY
  control 6648 static at=625,200 size=18x14 style=SS_NOTIFY
  control 6649 static at=625,219 size=18x14 style=SS_NOTIFY
  control 6650 static at=625,238 size=18x14 style=SS_NOTIFY
  control 6651 static at=625,256 size=18x14 style=SS_NOTIFY
  control 6652 static at=625,274 size=18x14 style=SS_NOTIFY
  control 6653 static at=625,291 size=18x14 style=SS_NOTIFY
  control 6654 static at=625,311 size=18x14 style=SS_NOTIFY
  control 6655 static at=625,330 size=18x14 style=SS_NOTIFY
  control 6656 static at=625,349 size=18x14 style=SS_NOTIFY
  control 6657 static at=625,368 size=18x14 style=SS_NOTIFY
  control 6658 static at=625,387 size=18x14 style=SS_NOTIFY
  control 6659 static at=625,405 size=18x14 style=SS_NOTIFY
  control 6660 static at=700,50 size=18x14 style=SS_NOTIFY
  control 6661 static at=700,70 size=18x14 style=SS_NOTIFY
  control 6662 static at=700,89 size=18x14 style=SS_NOTIFY
  control 6663 static at=700,107 size=18x14 style=SS_NOTIFY
  control 6664 static at=700,126 size=18x14 style=SS_NOTIFY
  control 6665 static at=700,145 size=18x14 style=SS_NOTIFY
  control 6666 static at=700,164 size=18x14 style=SS_NOTIFY
  control 6667 static at=700,182 size=18x14 style=SS_NOTIFY
  control 6668 static at=700,200 size=18x14 style=SS_NOTIFY
  control 6669 static at=700,219 size=18x14 style=SS_NOTIFY
  control 6670 static at=700,238 size=18x14 style=SS_NOTIFY
  control 6671 static at=700,256 size=18x14 style=SS_NOTIFY
  control 6672 static at=700,274 size=18x14 style=SS_NOTIFY
  control 6673 static at=700,291 size=18x14 style=SS_NOTIFY
  control 6674 static at=700,311 size=18x14 style=SS_NOTIFY
  control 6675 static at=700,330 size=18x14 style=SS_NOTIFY
  control 6676 static at=700,349 size=18x14 style=SS_NOTIFY
  control 6677 static at=700,368 size=18x14 style=SS_NOTIFY
  control 6678 static at=700,387 size=18x14 style=SS_NOTIFY
  control 6679 static at=700,405 size=18x14 style=SS_NOTIFY
  control 6680 static at=778,50 size=18x14 style=SS_NOTIFY
  control 6681 static at=778,70 size=18x14 style=SS_NOTIFY
  control 6682 static at=778,89 size=18x14 style=SS_NOTIFY
  control 6683 static at=778,107 size=18x14 style=SS_NOTIFY
  control 6684 static at=778,126 size=18x14 style=SS_NOTIFY
  control 6685 static at=778,145 size=18x14 style=SS_NOTIFY
  control 6686 static at=778,164 size=18x14 style=SS_NOTIFY
  control 6687 static at=778,182 size=18x14 style=SS_NOTIFY
  control 6688 static at=778,200 size=18x14 style=SS_NOTIFY
  control 6689 static at=778,219 size=18x14 style=SS_NOTIFY
  control 6690 static at=778,238 size=18x14 style=SS_NOTIFY
  control 6691 static at=778,256 size=18x14 style=SS_NOTIFY
  control 6692 static at=778,274 size=18x14 style=SS_NOTIFY
  control 6693 static at=778,291 size=18x14 style=SS_NOTIFY
  control 6694 static at=778,311 size=18x14 style=SS_NOTIFY
  control 6695 static at=778,330 size=18x14 style=SS_NOTIFY
  control 6696 static at=778,349 size=18x14 style=SS_NOTIFY
  control 6697 static at=778,368 size=18x14 style=SS_NOTIFY
  control 6698 static at=778,387 size=18x14 style=SS_NOTIFY
  control 6699 static at=778,405 size=18x14 style=SS_NOTIFY
  control 6700 static at=854,50 size=18x14 style=SS_NOTIFY
  control 6701 static at=854,70 size=18x14 style=SS_NOTIFY
  control 6702 static at=854,89 size=18x14 style=SS_NOTIFY
  control 6703 static at=854,107 size=18x14 style=SS_NOTIFY
  control 6704 static at=854,126 size=18x14 style=SS_NOTIFY
  control 6705 static at=854,145 size=18x14 style=SS_NOTIFY
  control 6706 static at=854,164 size=18x14 style=SS_NOTIFY
  control 6707 static at=854,182 size=18x14 style=SS_NOTIFY
  control 6708 static at=854,200 size=18x14 style=SS_NOTIFY
  control 6709 static at=854,219 size=18x14 style=SS_NOTIFY
  control 6710 static at=854,238 size=18x14 style=SS_NOTIFY
  control 6711 static at=854,256 size=18x14 style=SS_NOTIFY
  control 6712 static at=854,274 size=18x14 style=SS_NOTIFY
  control 6713 static at=854,291 size=18x14 style=SS_NOTIFY
  control 6714 static at=854,311 size=18x14 style=SS_NOTIFY
  control 6715 static at=854,330 size=18x14 style=SS_NOTIFY
  control 6716 static at=854,349 size=18x14 style=SS_NOTIFY
  control 6717 static at=854,368 size=18x14 style=SS_NOTIFY
  control 6718 static at=854,387 size=18x14 style=SS_NOTIFY
  control 6719 static at=854,405 size=18x14 style=SS_NOTIFY
  control 6720 static at=933,50 size=18x14 style=SS_NOTIFY
  control 6721 static at=933,70 size=18x14 style=SS_NOTIFY
  control 6722 static at=933,89 size=18x14 style=SS_NOTIFY
  control 6723 static at=933,107 size=18x14 style=SS_NOTIFY
  control 6724 static at=933,126 size=18x14 style=SS_NOTIFY
  control 6725 static at=933,145 size=18x14 style=SS_NOTIFY
  control 6726 static at=933,164 size=18x14 style=SS_NOTIFY
  control 6727 static at=933,182 size=18x14 style=SS_NOTIFY
  control 6728 static at=933,200 size=18x14 style=SS_NOTIFY
  control 6729 static at=933,219 size=18x14 style=SS_NOTIFY
  control 6730 static at=933,238 size=18x14 style=SS_NOTIFY
  control 6731 static at=933,256 size=18x14 style=SS_NOTIFY
  control 6732 static at=933,274 size=18x14 style=SS_NOTIFY
  control 6733 static at=933,291 size=18x14 style=SS_NOTIFY
  control 6734 static at=933,311 size=18x14 style=SS_NOTIFY
  control 6735 static at=933,330 size=18x14 style=SS_NOTIFY
  control 6736 static at=933,349 size=18x14 style=SS_NOTIFY
  control 6737 static at=933,368 size=18x14 style=SS_NOTIFY
  control 6738 static at=933,387 size=18x14 style=SS_NOTIFY
  control 6739 static at=933,405 size=18x14 style=SS_NOTIFY
  control 7300 edit at=129,51 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6900 updown at=148,51 size=6x9 style=UDS_ARROWKEYS hidden
  control 7301 edit at=129,71 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6901 updown at=148,71 size=6x9 style=UDS_ARROWKEYS hidden
  control 7302 edit at=129,89 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6902 updown at=148,89 size=6x9 style=UDS_ARROWKEYS hidden
  control 7303 edit at=129,108 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6903 updown at=148,108 size=6x9 style=UDS_ARROWKEYS hidden
  control 7304 edit at=129,128 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6904 updown at=148,128 size=6x9 style=UDS_ARROWKEYS hidden
  control 7305 edit at=129,144 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6905 updown at=148,144 size=6x9 style=UDS_ARROWKEYS hidden
  control 7306 edit at=129,164 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6906 updown at=148,164 size=6x9 style=UDS_ARROWKEYS hidden
  control 7307 edit at=129,182 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6907 updown at=148,182 size=6x9 style=UDS_ARROWKEYS hidden
  control 7308 edit at=129,201 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6908 updown at=148,201 size=6x9 style=UDS_ARROWKEYS hidden
  control 7309 edit at=129,219 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6909 updown at=148,219 size=6x9 style=UDS_ARROWKEYS hidden
  control 7310 edit at=129,238 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6910 updown at=148,238 size=6x9 style=UDS_ARROWKEYS hidden
  control 7311 edit at=129,257 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6911 updown at=148,257 size=6x9 style=UDS_ARROWKEYS hidden
  control 7312 edit at=129,275 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6912 updown at=148,275 size=6x9 style=UDS_ARROWKEYS hidden
  control 7313 edit at=129,292 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6913 updown at=148,292 size=6x9 style=UDS_ARROWKEYS hidden
  control 7314 edit at=129,312 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6914 updown at=148,312 size=6x9 style=UDS_ARROWKEYS hidden
  control 7315 edit at=129,332 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6915 updown at=148,332 size=6x9 style=UDS_ARROWKEYS hidden
  control 7316 edit at=129,351 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6916 updown at=148,351 size=6x9 style=UDS_ARROWKEYS hidden
  control 7317 edit at=129,369 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6917 updown at=148,369 size=6x9 style=UDS_ARROWKEYS hidden
  control 7318 edit at=129,388 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6918 updown at=148,388 size=6x9 style=UDS_ARROWKEYS hidden
  control 7319 edit at=129,406 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6919 updown at=148,406 size=6x9 style=UDS_ARROWKEYS hidden
  control 7320 edit at=206,51 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6920 updown at=225,51 size=6x9 style=UDS_ARROWKEYS hidden
  control 7321 edit at=206,71 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6921 updown at=225,71 size=6x9 style=UDS_ARROWKEYS hidden
  control 7322 edit at=206,89 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6922 updown at=225,89 size=6x9 style=UDS_ARROWKEYS hidden
  control 7323 edit at=206,108 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6923 updown at=225,108 size=6x9 style=UDS_ARROWKEYS hidden
  control 7324 edit at=206,128 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6924 updown at=225,128 size=6x9 style=UDS_ARROWKEYS hidden
  control 7325 edit at=206,144 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6925 updown at=225,144 size=6x9 style=UDS_ARROWKEYS hidden
  control 7326 edit at=206,164 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6926 updown at=225,164 size=6x9 style=UDS_ARROWKEYS hidden
  control 7327 edit at=206,182 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6927 updown at=225,182 size=6x9 style=UDS_ARROWKEYS hidden
  control 7328 edit at=206,201 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6928 updown at=225,201 size=6x9 style=UDS_ARROWKEYS hidden
  control 7329 edit at=206,219 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6929 updown at=225,219 size=6x9 style=UDS_ARROWKEYS hidden
  control 7330 edit at=206,238 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6930 updown at=225,238 size=6x9 style=UDS_ARROWKEYS hidden
  control 7331 edit at=206,257 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6931 updown at=225,257 size=6x9 style=UDS_ARROWKEYS hidden
  control 7332 edit at=206,275 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6932 updown at=225,275 size=6x9 style=UDS_ARROWKEYS hidden
  control 7333 edit at=206,292 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6933 updown at=225,292 size=6x9 style=UDS_ARROWKEYS hidden
  control 7334 edit at=206,312 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6934 updown at=225,312 size=6x9 style=UDS_ARROWKEYS hidden
  control 7335 edit at=206,332 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6935 updown at=225,332 size=6x9 style=UDS_ARROWKEYS hidden
  control 7336 edit at=206,351 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6936 updown at=225,351 size=6x9 style=UDS_ARROWKEYS hidden
  control 7337 edit at=206,369 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6937 updown at=225,369 size=6x9 style=UDS_ARROWKEYS hidden
  control 7338 edit at=206,388 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6938 updown at=225,388 size=6x9 style=UDS_ARROWKEYS hidden
  control 7339 edit at=206,406 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6939 updown at=225,406 size=6x9 style=UDS_ARROWKEYS hidden
  control 7340 edit at=283,51 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6940 updown at=302,51 size=6x9 style=UDS_ARROWKEYS hidden
  control 7341 edit at=283,71 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6941 updown at=302,71 size=6x9 style=UDS_ARROWKEYS hidden
  control 7342 edit at=283,89 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6942 updown at=302,89 size=6x9 style=UDS_ARROWKEYS hidden
  control 7343 edit at=283,108 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6943 updown at=302,108 size=6x9 style=UDS_ARROWKEYS hidden
  control 7344 edit at=283,128 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6944 updown at=302,128 size=6x9 style=UDS_ARROWKEYS hidden
  control 7345 edit at=283,144 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6945 updown at=302,144 size=6x9 style=UDS_ARROWKEYS hidden
  control 7346 edit at=283,164 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6946 updown at=302,164 size=6x9 style=UDS_ARROWKEYS hidden
  control 7347 edit at=283,182 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6947 updown at=302,182 size=6x9 style=UDS_ARROWKEYS hidden
  control 7348 edit at=283,201 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6948 updown at=302,201 size=6x9 style=UDS_ARROWKEYS hidden
  control 7349 edit at=283,219 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6949 updown at=302,219 size=6x9 style=UDS_ARROWKEYS hidden
  control 7350 edit at=283,238 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6950 updown at=302,238 size=6x9 style=UDS_ARROWKEYS hidden
  control 7351 edit at=283,257 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6951 updown at=302,257 size=6x9 style=UDS_ARROWKEYS hidden
  control 7352 edit at=283,275 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6952 updown at=302,275 size=6x9 style=UDS_ARROWKEYS hidden
  control 7353 edit at=283,292 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6953 updown at=302,292 size=6x9 style=UDS_ARROWKEYS hidden
  control 7354 edit at=283,312 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6954 updown at=302,312 size=6x9 style=UDS_ARROWKEYS hidden
  control 7355 edit at=283,332 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6955 updown at=302,332 size=6x9 style=UDS_ARROWKEYS hidden
  control 7356 edit at=283,351 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6956 updown at=302,351 size=6x9 style=UDS_ARROWKEYS hidden
  control 7357 edit at=283,369 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6957 updown at=302,369 size=6x9 style=UDS_ARROWKEYS hidden
  control 7358 edit at=283,388 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6958 updown at=302,388 size=6x9 style=UDS_ARROWKEYS hidden
  control 7359 edit at=283,406 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6959 updown at=302,406 size=6x9 style=UDS_ARROWKEYS hidden
  control 7360 edit at=361,51 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6960 updown at=380,51 size=6x9 style=UDS_ARROWKEYS hidden
  control 7361 edit at=361,71 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6961 updown at=380,71 size=6x9 style=UDS_ARROWKEYS hidden
  control 7362 edit at=361,89 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6962 updown at=380,89 size=6x9 style=UDS_ARROWKEYS hidden
  control 7363 edit at=361,108 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6963 updown at=380,108 size=6x9 style=UDS_ARROWKEYS hidden
  control 7364 edit at=361,128 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6964 updown at=380,128 size=6x9 style=UDS_ARROWKEYS hidden
  control 7365 edit at=361,144 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6965 updown at=380,144 size=6x9 style=UDS_ARROWKEYS hidden
  control 7366 edit at=361,164 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6966 updown at=380,164 size=6x9 style=UDS_ARROWKEYS hidden
  control 7367 edit at=361,182 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6967 updown at=380,182 size=6x9 style=UDS_ARROWKEYS hidden
  control 7368 edit at=361,201 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6968 updown at=380,201 size=6x9 style=UDS_ARROWKEYS hidden
  control 7369 edit at=361,219 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6969 updown at=380,219 size=6x9 style=UDS_ARROWKEYS hidden
  control 7370 edit at=361,238 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6970 updown at=380,238 size=6x9 style=UDS_ARROWKEYS hidden
  control 7371 edit at=361,257 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6971 updown at=380,257 size=6x9 style=UDS_ARROWKEYS hidden
  control 7372 edit at=361,275 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6972 updown at=380,275 size=6x9 style=UDS_ARROWKEYS hidden
  control 7373 edit at=361,292 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6973 updown at=380,292 size=6x9 style=UDS_ARROWKEYS hidden
  control 7374 edit at=361,312 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6974 updown at=380,312 size=6x9 style=UDS_ARROWKEYS hidden
  control 7375 edit at=361,332 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6975 updown at=380,332 size=6x9 style=UDS_ARROWKEYS hidden
  control 7376 edit at=361,351 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6976 updown at=380,351 size=6x9 style=UDS_ARROWKEYS hidden
  control 7377 edit at=361,369 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6977 updown at=380,369 size=6x9 style=UDS_ARROWKEYS hidden
  control 7378 edit at=361,388 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6978 updown at=380,388 size=6x9 style=UDS_ARROWKEYS hidden
  control 7379 edit at=361,406 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6979 updown at=380,406 size=6x9 style=UDS_ARROWKEYS hidden
  control 7380 edit at=439,51 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6980 updown at=458,51 size=6x9 style=UDS_ARROWKEYS hidden
  control 7381 edit at=439,71 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6981 updown at=458,71 size=6x9 style=UDS_ARROWKEYS hidden
  control 7382 edit at=439,89 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6982 updown at=458,89 size=6x9 style=UDS_ARROWKEYS hidden
  control 7383 edit at=439,108 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6983 updown at=458,108 size=6x9 style=UDS_ARROWKEYS hidden
  control 7384 edit at=439,128 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6984 updown at=458,128 size=6x9 style=UDS_ARROWKEYS hidden
  control 7385 edit at=439,144 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6985 updown at=458,144 size=6x9 style=UDS_ARROWKEYS hidden
  control 7386 edit at=439,164 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6986 updown at=458,164 size=6x9 style=UDS_ARROWKEYS hidden
  control 7387 edit at=439,182 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6987 updown at=458,182 size=6x9 style=UDS_ARROWKEYS hidden
  control 7388 edit at=439,201 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6988 updown at=458,201 size=6x9 style=UDS_ARROWKEYS hidden
  control 7389 edit at=439,219 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6989 updown at=458,219 size=6x9 style=UDS_ARROWKEYS hidden
  control 7390 edit at=439,238 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6990 updown at=458,238 size=6x9 style=UDS_ARROWKEYS hidden
  control 7391 edit at=439,257 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6991 updown at=458,257 size=6x9 style=UDS_ARROWKEYS hidden
  control 7392 edit at=439,275 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6992 updown at=458,275 size=6x9 style=UDS_ARROWKEYS hidden
  control 7393 edit at=439,292 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6993 updown at=458,292 size=6x9 style=UDS_ARROWKEYS hidden
  control 7394 edit at=439,312 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6994 updown at=458,312 size=6x9 style=UDS_ARROWKEYS hidden
  control 7395 edit at=439,332 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6995 updown at=458,332 size=6x9 style=UDS_ARROWKEYS hidden
  control 7396 edit at=439,351 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6996 updown at=458,351 size=6x9 style=UDS_ARROWKEYS hidden
  control 7397 edit at=439,369 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6997 updown at=458,369 size=6x9 style=UDS_ARROWKEYS hidden
  control 7398 edit at=439,388 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6998 updown at=458,388 size=6x9 style=UDS_ARROWKEYS hidden
  control 7399 edit at=439,406 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 6999 updown at=458,406 size=6x9 style=UDS_ARROWKEYS hidden
  control 7400 edit at=518,51 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7000 updown at=537,51 size=6x9 style=UDS_ARROWKEYS hidden
  control 7401 edit at=518,71 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7001 updown at=537,71 size=6x9 style=UDS_ARROWKEYS hidden
  control 7402 edit at=518,89 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7002 updown at=537,89 size=6x9 style=UDS_ARROWKEYS hidden
  control 7403 edit at=518,108 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7003 updown at=537,108 size=6x9 style=UDS_ARROWKEYS hidden
  control 7404 edit at=518,128 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7004 updown at=537,128 size=6x9 style=UDS_ARROWKEYS hidden
  control 7405 edit at=518,144 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7005 updown at=537,144 size=6x9 style=UDS_ARROWKEYS hidden
  control 7406 edit at=518,164 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7006 updown at=537,164 size=6x9 style=UDS_ARROWKEYS hidden
  control 7407 edit at=518,182 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7007 updown at=537,182 size=6x9 style=UDS_ARROWKEYS hidden
  control 7408 edit at=518,201 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7008 updown at=537,201 size=6x9 style=UDS_ARROWKEYS hidden
  control 7409 edit at=518,219 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7009 updown at=537,219 size=6x9 style=UDS_ARROWKEYS hidden
  control 7410 edit at=518,238 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7010 updown at=537,238 size=6x9 style=UDS_ARROWKEYS hidden
  control 7411 edit at=518,257 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7011 updown at=537,257 size=6x9 style=UDS_ARROWKEYS hidden
  control 7412 edit at=518,275 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7012 updown at=537,275 size=6x9 style=UDS_ARROWKEYS hidden
  control 7413 edit at=518,292 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7013 updown at=537,292 size=6x9 style=UDS_ARROWKEYS hidden
  control 7414 edit at=518,312 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7014 updown at=537,312 size=6x9 style=UDS_ARROWKEYS hidden
  control 7415 edit at=518,332 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7015 updown at=537,332 size=6x9 style=UDS_ARROWKEYS hidden
  control 7416 edit at=518,351 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7016 updown at=537,351 size=6x9 style=UDS_ARROWKEYS hidden
  control 7417 edit at=518,369 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7017 updown at=537,369 size=6x9 style=UDS_ARROWKEYS hidden
  control 7418 edit at=518,388 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7018 updown at=537,388 size=6x9 style=UDS_ARROWKEYS hidden
  control 7419 edit at=518,406 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7019 updown at=537,406 size=6x9 style=UDS_ARROWKEYS hidden
  control 7420 edit at=597,51 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7020 updown at=616,51 size=6x9 style=UDS_ARROWKEYS hidden
  control 7421 edit at=597,71 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7021 updown at=616,71 size=6x9 style=UDS_ARROWKEYS hidden
  control 7422 edit at=597,89 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7022 updown at=616,89 size=6x9 style=UDS_ARROWKEYS hidden
  control 7423 edit at=597,108 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7023 updown at=616,108 size=6x9 style=UDS_ARROWKEYS hidden
  control 7424 edit at=597,128 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7024 updown at=616,128 size=6x9 style=UDS_ARROWKEYS hidden
  control 7425 edit at=597,144 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7025 updown at=616,144 size=6x9 style=UDS_ARROWKEYS hidden
  control 7426 edit at=597,164 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7026 updown at=616,164 size=6x9 style=UDS_ARROWKEYS hidden
  control 7427 edit at=597,182 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7027 updown at=616,182 size=6x9 style=UDS_ARROWKEYS hidden
  control 7428 edit at=597,201 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7028 updown at=616,201 size=6x9 style=UDS_ARROWKEYS hidden
  control 7429 edit at=597,219 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7029 updown at=616,219 size=6x9 style=UDS_ARROWKEYS hidden
  control 7430 edit at=597,238 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7030 updown at=616,238 size=6x9 style=UDS_ARROWKEYS hidden
  control 7431 edit at=597,257 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7031 updown at=616,257 size=6x9 style=UDS_ARROWKEYS hidden
  control 7432 edit at=597,275 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7032 updown at=616,275 size=6x9 style=UDS_ARROWKEYS hidden
  control 7433 edit at=597,292 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7033 updown at=616,292 size=6x9 style=UDS_ARROWKEYS hidden
  control 7434 edit at=597,312 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7034 updown at=616,312 size=6x9 style=UDS_ARROWKEYS hidden
  control 7435 edit at=597,332 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7035 updown at=616,332 size=6x9 style=UDS_ARROWKEYS hidden
  control 7436 edit at=597,351 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7036 updown at=616,351 size=6x9 style=UDS_ARROWKEYS hidden
  control 7437 edit at=597,369 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7037 updown at=616,369 size=6x9 style=UDS_ARROWKEYS hidden
  control 7438 edit at=597,388 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7038 updown at=616,388 size=6x9 style=UDS_ARROWKEYS hidden
  control 7439 edit at=597,406 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7039 updown at=616,406 size=6x9 style=UDS_ARROWKEYS hidden
  control 7440 edit at=673,51 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7040 updown at=692,51 size=6x9 style=UDS_ARROWKEYS hidden
  control 7441 edit at=673,71 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7041 updown at=692,71 size=6x9 style=UDS_ARROWKEYS hidden
  control 7442 edit at=673,89 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7042 updown at=692,89 size=6x9 style=UDS_ARROWKEYS hidden
  control 7443 edit at=673,108 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7043 updown at=692,108 size=6x9 style=UDS_ARROWKEYS hidden
  control 7444 edit at=673,128 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7044 updown at=692,128 size=6x9 style=UDS_ARROWKEYS hidden
  control 7445 edit at=673,144 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7045 updown at=692,144 size=6x9 style=UDS_ARROWKEYS hidden
  control 7446 edit at=673,164 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7046 updown at=692,164 size=6x9 style=UDS_ARROWKEYS hidden
  control 7447 edit at=673,182 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7047 updown at=692,182 size=6x9 style=UDS_ARROWKEYS hidden
  control 7448 edit at=673,201 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7048 updown at=692,201 size=6x9 style=UDS_ARROWKEYS hidden
  control 7449 edit at=673,219 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7049 updown at=692,219 size=6x9 style=UDS_ARROWKEYS hidden
  control 7450 edit at=673,238 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7050 updown at=692,238 size=6x9 style=UDS_ARROWKEYS hidden
  control 7451 edit at=673,257 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7051 updown at=692,257 size=6x9 style=UDS_ARROWKEYS hidden
  control 7452 edit at=673,275 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7052 updown at=692,275 size=6x9 style=UDS_ARROWKEYS hidden
  control 7453 edit at=673,292 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7053 updown at=692,292 size=6x9 style=UDS_ARROWKEYS hidden
  control 7454 edit at=673,312 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7054 updown at=692,312 size=6x9 style=UDS_ARROWKEYS hidden
  control 7455 edit at=673,332 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7055 updown at=692,332 size=6x9 style=UDS_ARROWKEYS hidden
  control 7456 edit at=673,351 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7056 updown at=692,351 size=6x9 style=UDS_ARROWKEYS hidden
  control 7457 edit at=673,369 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7057 updown at=692,369 size=6x9 style=UDS_ARROWKEYS hidden
  control 7458 edit at=673,388 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7058 updown at=692,388 size=6x9 style=UDS_ARROWKEYS hidden
  control 7459 edit at=673,406 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7059 updown at=692,406 size=6x9 style=UDS_ARROWKEYS hidden
  control 7460 edit at=751,51 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7060 updown at=770,51 size=6x9 style=UDS_ARROWKEYS hidden
  control 7461 edit at=751,71 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7061 updown at=770,71 size=6x9 style=UDS_ARROWKEYS hidden
  control 7462 edit at=751,89 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7062 updown at=770,89 size=6x9 style=UDS_ARROWKEYS hidden
  control 7463 edit at=751,108 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7063 updown at=770,108 size=6x9 style=UDS_ARROWKEYS hidden
  control 7464 edit at=751,128 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7064 updown at=770,128 size=6x9 style=UDS_ARROWKEYS hidden
  control 7465 edit at=751,144 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7065 updown at=770,144 size=6x9 style=UDS_ARROWKEYS hidden
  control 7466 edit at=751,164 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7066 updown at=770,164 size=6x9 style=UDS_ARROWKEYS hidden
  control 7467 edit at=751,182 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7067 updown at=770,182 size=6x9 style=UDS_ARROWKEYS hidden
  control 7468 edit at=751,201 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7068 updown at=770,201 size=6x9 style=UDS_ARROWKEYS hidden
  control 7469 edit at=751,219 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7069 updown at=770,219 size=6x9 style=UDS_ARROWKEYS hidden
  control 7470 edit at=751,238 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7070 updown at=770,238 size=6x9 style=UDS_ARROWKEYS hidden
  control 7471 edit at=751,257 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7071 updown at=770,257 size=6x9 style=UDS_ARROWKEYS hidden
  control 7472 edit at=751,275 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7072 updown at=770,275 size=6x9 style=UDS_ARROWKEYS hidden
  control 7473 edit at=751,292 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7073 updown at=770,292 size=6x9 style=UDS_ARROWKEYS hidden
  control 7474 edit at=751,312 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7074 updown at=770,312 size=6x9 style=UDS_ARROWKEYS hidden
  control 7475 edit at=751,332 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7075 updown at=770,332 size=6x9 style=UDS_ARROWKEYS hidden
  control 7476 edit at=751,351 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7076 updown at=770,351 size=6x9 style=UDS_ARROWKEYS hidden
  control 7477 edit at=751,369 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7077 updown at=770,369 size=6x9 style=UDS_ARROWKEYS hidden
  control 7478 edit at=751,388 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7078 updown at=770,388 size=6x9 style=UDS_ARROWKEYS hidden
  control 7479 edit at=751,406 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7079 updown at=770,406 size=6x9 style=UDS_ARROWKEYS hidden
  control 7480 edit at=829,51 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7080 updown at=848,51 size=6x9 style=UDS_ARROWKEYS hidden
  control 7481 edit at=829,71 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7081 updown at=848,71 size=6x9 style=UDS_ARROWKEYS hidden
  control 7482 edit at=829,89 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7082 updown at=848,89 size=6x9 style=UDS_ARROWKEYS hidden
  control 7483 edit at=829,108 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7083 updown at=848,108 size=6x9 style=UDS_ARROWKEYS hidden
  control 7484 edit at=829,128 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7084 updown at=848,128 size=6x9 style=UDS_ARROWKEYS hidden
  control 7485 edit at=829,144 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7085 updown at=848,144 size=6x9 style=UDS_ARROWKEYS hidden
  control 7486 edit at=829,164 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7086 updown at=848,164 size=6x9 style=UDS_ARROWKEYS hidden
  control 7487 edit at=829,182 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7087 updown at=848,182 size=6x9 style=UDS_ARROWKEYS hidden
  control 7488 edit at=829,201 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7088 updown at=848,201 size=6x9 style=UDS_ARROWKEYS hidden
  control 7489 edit at=829,219 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7089 updown at=848,219 size=6x9 style=UDS_ARROWKEYS hidden
  control 7490 edit at=829,238 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7090 updown at=848,238 size=6x9 style=UDS_ARROWKEYS hidden
  control 7491 edit at=829,257 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7091 updown at=848,257 size=6x9 style=UDS_ARROWKEYS hidden
  control 7492 edit at=829,275 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7092 updown at=848,275 size=6x9 style=UDS_ARROWKEYS hidden
  control 7493 edit at=829,292 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7093 updown at=848,292 size=6x9 style=UDS_ARROWKEYS hidden
  control 7494 edit at=829,312 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7094 updown at=848,312 size=6x9 style=UDS_ARROWKEYS hidden
  control 7495 edit at=829,332 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7095 updown at=848,332 size=6x9 style=UDS_ARROWKEYS hidden
  control 7496 edit at=829,351 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7096 updown at=848,351 size=6x9 style=UDS_ARROWKEYS hidden
  control 7497 edit at=829,369 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7097 updown at=848,369 size=6x9 style=UDS_ARROWKEYS hidden
  control 7498 edit at=829,388 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7098 updown at=848,388 size=6x9 style=UDS_ARROWKEYS hidden
  control 7499 edit at=829,406 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7099 updown at=848,406 size=6x9 style=UDS_ARROWKEYS hidden
  control 7500 edit at=904,51 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7100 updown at=923,51 size=6x9 style=UDS_ARROWKEYS hidden
  control 7501 edit at=904,71 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7101 updown at=923,71 size=6x9 style=UDS_ARROWKEYS hidden
  control 7502 edit at=904,89 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7102 updown at=923,89 size=6x9 style=UDS_ARROWKEYS hidden
  control 7503 edit at=904,108 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7103 updown at=923,108 size=6x9 style=UDS_ARROWKEYS hidden
  control 7504 edit at=904,128 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7104 updown at=923,128 size=6x9 style=UDS_ARROWKEYS hidden
  control 7505 edit at=904,144 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7105 updown at=923,144 size=6x9 style=UDS_ARROWKEYS hidden
  control 7506 edit at=904,164 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7106 updown at=923,164 size=6x9 style=UDS_ARROWKEYS hidden
  control 7507 edit at=904,182 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7107 updown at=923,182 size=6x9 style=UDS_ARROWKEYS hidden
  control 7508 edit at=904,201 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7108 updown at=923,201 size=6x9 style=UDS_ARROWKEYS hidden
  control 7509 edit at=904,219 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7109 updown at=923,219 size=6x9 style=UDS_ARROWKEYS hidden
  control 7510 edit at=904,238 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7110 updown at=923,238 size=6x9 style=UDS_ARROWKEYS hidden
  control 7511 edit at=904,257 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7111 updown at=923,257 size=6x9 style=UDS_ARROWKEYS hidden
  control 7512 edit at=904,275 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7112 updown at=923,275 size=6x9 style=UDS_ARROWKEYS hidden
  control 7513 edit at=904,292 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7113 updown at=923,292 size=6x9 style=UDS_ARROWKEYS hidden
  control 7514 edit at=904,312 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7114 updown at=923,312 size=6x9 style=UDS_ARROWKEYS hidden
  control 7515 edit at=904,332 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7115 updown at=923,332 size=6x9 style=UDS_ARROWKEYS hidden
  control 7516 edit at=904,351 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7116 updown at=923,351 size=6x9 style=UDS_ARROWKEYS hidden
  control 7517 edit at=904,369 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7117 updown at=923,369 size=6x9 style=UDS_ARROWKEYS hidden
  control 7518 edit at=904,388 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7118 updown at=923,388 size=6x9 style=UDS_ARROWKEYS hidden
  control 7519 edit at=904,406 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7119 updown at=923,406 size=6x9 style=UDS_ARROWKEYS hidden
  control 7520 edit at=981,51 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7120 updown at=1000,51 size=6x9 style=UDS_ARROWKEYS hidden
  control 7521 edit at=981,71 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7121 updown at=1000,71 size=6x9 style=UDS_ARROWKEYS hidden
  control 7522 edit at=981,89 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7122 updown at=1000,89 size=6x9 style=UDS_ARROWKEYS hidden
  control 7523 edit at=981,108 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7123 updown at=1000,108 size=6x9 style=UDS_ARROWKEYS hidden
  control 7524 edit at=981,128 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7124 updown at=1000,128 size=6x9 style=UDS_ARROWKEYS hidden
  control 7525 edit at=981,144 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7125 updown at=1000,144 size=6x9 style=UDS_ARROWKEYS hidden
  control 7526 edit at=981,164 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7126 updown at=1000,164 size=6x9 style=UDS_ARROWKEYS hidden
  control 7527 edit at=981,182 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7127 updown at=1000,182 size=6x9 style=UDS_ARROWKEYS hidden
  control 7528 edit at=981,201 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7128 updown at=1000,201 size=6x9 style=UDS_ARROWKEYS hidden
  control 7529 edit at=981,219 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7129 updown at=1000,219 size=6x9 style=UDS_ARROWKEYS hidden
  control 7530 edit at=981,238 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7130 updown at=1000,238 size=6x9 style=UDS_ARROWKEYS hidden
  control 7531 edit at=981,257 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7131 updown at=1000,257 size=6x9 style=UDS_ARROWKEYS hidden
  control 7532 edit at=981,275 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7132 updown at=1000,275 size=6x9 style=UDS_ARROWKEYS hidden
  control 7533 edit at=981,292 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7133 updown at=1000,292 size=6x9 style=UDS_ARROWKEYS hidden
  control 7534 edit at=981,312 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7134 updown at=1000,312 size=6x9 style=UDS_ARROWKEYS hidden
  control 7535 edit at=981,332 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7135 updown at=1000,332 size=6x9 style=UDS_ARROWKEYS hidden
  control 7536 edit at=981,351 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7136 updown at=1000,351 size=6x9 style=UDS_ARROWKEYS hidden
  control 7537 edit at=981,369 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7137 updown at=1000,369 size=6x9 style=UDS_ARROWKEYS hidden
  control 7538 edit at=981,388 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7138 updown at=1000,388 size=6x9 style=UDS_ARROWKEYS hidden
  control 7539 edit at=981,406 size=19x9 style=ES_CENTER|ES_AUTOHSCROLL
  control 7139 updown at=1000,406 size=6x9 style=UDS_ARROWKEYS hidden
end

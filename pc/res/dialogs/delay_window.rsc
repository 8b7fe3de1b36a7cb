# Delay window: twelve channel blocks in two columns around the car picture; the background
# picture (841/842) carries the title, the panels and the unit names beside the edits.
dialog 361 size=634x372 style=WS_POPUP|DS_SETFONT face="Arial" points=8
  control 2612 button at=610,2 size=15x9
  control 2628 button at=18,64 size=8x7
  control 2629 button at=34,64 size=8x7
  control 2630 button at=50,64 size=8x7
  control 2631 button at=66,64 size=8x7
  control 2632 button at=82,64 size=8x7
  control 2633 button at=98,64 size=8x7
  control 2634 button at=432,64 size=8x7
  control 2635 button at=448,64 size=8x7
  control 2636 button at=464,64 size=8x7
  control 2637 button at=480,64 size=8x7
  control 2638 button at=496,64 size=8x7
  control 2639 button at=512,64 size=8x7
  control 2640 button at=18,121 size=8x7
  control 2641 button at=34,121 size=8x7
  control 2642 button at=50,121 size=8x7
  control 2643 button at=66,121 size=8x7
  control 2644 button at=82,121 size=8x7
  control 2645 button at=98,121 size=8x7
  control 2646 button at=432,121 size=8x7
  control 2647 button at=448,121 size=8x7
  control 2648 button at=464,121 size=8x7
  control 2649 button at=480,121 size=8x7
  control 2650 button at=496,121 size=8x7
  control 2651 button at=512,121 size=8x7
  control 2652 button at=18,179 size=8x7
  control 2653 button at=34,179 size=8x7
  control 2654 button at=50,179 size=8x7
  control 2655 button at=66,179 size=8x7
  control 2656 button at=82,179 size=8x7
  control 2657 button at=98,179 size=8x7
  control 2658 button at=432,179 size=8x7
  control 2659 button at=448,179 size=8x7
  control 2660 button at=464,179 size=8x7
  control 2661 button at=480,179 size=8x7
  control 2662 button at=496,179 size=8x7
  control 2663 button at=512,179 size=8x7
  control 2664 button at=18,236 size=8x7
  control 2665 button at=34,236 size=8x7
  control 2666 button at=50,236 size=8x7
  control 2667 button at=66,236 size=8x7
  control 2668 button at=82,236 size=8x7
  control 2669 button at=98,236 size=8x7
  control 2670 button at=432,236 size=8x7
  control 2671 button at=448,236 size=8x7
  control 2672 button at=464,236 size=8x7
  control 2673 button at=480,236 size=8x7
  control 2674 button at=496,236 size=8x7
  control 2675 button at=512,236 size=8x7
  control 2676 button at=18,294 size=8x7
  control 2677 button at=34,294 size=8x7
  control 2678 button at=50,294 size=8x7
  control 2679 button at=66,294 size=8x7
  control 2680 button at=82,294 size=8x7
  control 2681 button at=98,294 size=8x7
  control 2682 button at=432,294 size=8x7
  control 2683 button at=448,294 size=8x7
  control 2684 button at=464,294 size=8x7
  control 2685 button at=480,294 size=8x7
  control 2686 button at=496,294 size=8x7
  control 2687 button at=512,294 size=8x7
  control 2688 button at=18,351 size=8x7
  control 2689 button at=34,351 size=8x7
  control 2690 button at=50,351 size=8x7
  control 2691 button at=66,351 size=8x7
  control 2692 button at=82,351 size=8x7
  control 2693 button at=98,351 size=8x7
  control 2694 button at=432,351 size=8x7
  control 2695 button at=448,351 size=8x7
  control 2696 button at=464,351 size=8x7
  control 2697 button at=480,351 size=8x7
  control 2698 button at=496,351 size=8x7
  control 2699 button at=512,351 size=8x7
  control 2700 button at=118,64 size=8x7
  control 2701 button at=532,64 size=8x7
  control 2702 button at=118,121 size=8x7
  control 2703 button at=532,121 size=8x7
  control 2704 button at=118,179 size=8x7
  control 2705 button at=532,179 size=8x7
  control 2706 button at=532,236 size=8x7
  control 2707 button at=118,236 size=8x7
  control 2708 button at=118,294 size=8x7
  control 2709 button at=532,294 size=8x7
  control 2710 button at=118,351 size=8x7
  control 2711 button at=532,351 size=8x7
  control 2614 static at=18,50 size=120x9 style=SS_NOTIFY
  control 2615 static at=432,50 size=120x9 style=SS_NOTIFY
  control 2616 static at=18,107 size=120x9 style=SS_NOTIFY
  control 2617 static at=432,107 size=120x9 style=SS_NOTIFY
  control 2618 static at=18,165 size=120x9 style=SS_NOTIFY
  control 2619 static at=432,165 size=120x9 style=SS_NOTIFY
  control 2620 static at=18,222 size=120x9 style=SS_NOTIFY
  control 2621 static at=432,222 size=120x9 style=SS_NOTIFY
  control 2622 static at=18,280 size=120x9 style=SS_NOTIFY
  control 2623 static at=432,280 size=120x9 style=SS_NOTIFY
  control 2624 static at=18,337 size=120x9 style=SS_NOTIFY
  control 2625 static at=432,337 size=120x9 style=SS_NOTIFY
  control 2720 edit at=144,50 size=40x9 style=ES_AUTOHSCROLL
  control 2733 updown at=184,50 size=6x9 style=UDS_ARROWKEYS hidden
  control 2721 edit at=557,50 size=40x9 style=ES_AUTOHSCROLL
  control 2734 updown at=597,50 size=6x9 style=UDS_ARROWKEYS hidden
  control 2722 edit at=144,107 size=40x9 style=ES_AUTOHSCROLL
  control 2735 updown at=184,107 size=6x9 style=UDS_ARROWKEYS hidden
  control 2723 edit at=557,107 size=40x9 style=ES_AUTOHSCROLL
  control 2736 updown at=597,107 size=6x9 style=UDS_ARROWKEYS hidden
  control 2724 edit at=144,165 size=40x9 style=ES_AUTOHSCROLL
  control 2737 updown at=184,165 size=6x9 style=UDS_ARROWKEYS hidden
  control 2725 edit at=557,165 size=40x9 style=ES_AUTOHSCROLL
  control 2738 updown at=597,165 size=6x9 style=UDS_ARROWKEYS hidden
  control 2726 edit at=144,222 size=40x9 style=ES_AUTOHSCROLL
  control 2739 updown at=184,222 size=6x9 style=UDS_ARROWKEYS hidden
  control 2727 edit at=557,222 size=40x9 style=ES_AUTOHSCROLL
  control 2740 updown at=597,222 size=6x9 style=UDS_ARROWKEYS hidden
  control 2728 edit at=144,280 size=40x9 style=ES_AUTOHSCROLL
  control 2741 updown at=184,280 size=6x9 style=UDS_ARROWKEYS hidden
  control 2729 edit at=557,280 size=40x9 style=ES_AUTOHSCROLL
  control 2742 updown at=597,280 size=6x9 style=UDS_ARROWKEYS hidden
  control 2730 edit at=144,337 size=40x9 style=ES_AUTOHSCROLL
  control 2743 updown at=184,337 size=6x9 style=UDS_ARROWKEYS hidden
  control 2731 edit at=557,337 size=40x9 style=ES_AUTOHSCROLL
  control 2744 updown at=597,337 size=6x9 style=UDS_ARROWKEYS hidden
  control 2745 edit at=144,60 size=40x9 style=ES_AUTOHSCROLL
  control 2769 updown at=184,60 size=6x9 style=UDS_ARROWKEYS hidden
  control 2746 edit at=557,60 size=40x9 style=ES_AUTOHSCROLL
  control 2770 updown at=597,60 size=6x9 style=UDS_ARROWKEYS hidden
  control 2747 edit at=144,117 size=40x9 style=ES_AUTOHSCROLL
  control 2771 updown at=184,117 size=6x9 style=UDS_ARROWKEYS hidden
  control 2748 edit at=557,117 size=40x9 style=ES_AUTOHSCROLL
  control 2772 updown at=597,117 size=6x9 style=UDS_ARROWKEYS hidden
  control 2749 edit at=144,175 size=40x9 style=ES_AUTOHSCROLL
  control 2773 updown at=184,175 size=6x9 style=UDS_ARROWKEYS hidden
  control 2750 edit at=557,175 size=40x9 style=ES_AUTOHSCROLL
  control 2774 updown at=597,175 size=6x9 style=UDS_ARROWKEYS hidden
  control 2751 edit at=144,232 size=40x9 style=ES_AUTOHSCROLL
  control 2775 updown at=184,232 size=6x9 style=UDS_ARROWKEYS hidden
  control 2752 edit at=557,232 size=40x9 style=ES_AUTOHSCROLL
  control 2776 updown at=597,232 size=6x9 style=UDS_ARROWKEYS hidden
  control 2753 edit at=144,290 size=40x9 style=ES_AUTOHSCROLL
  control 2777 updown at=184,290 size=6x9 style=UDS_ARROWKEYS hidden
  control 2754 edit at=557,290 size=40x9 style=ES_AUTOHSCROLL
  control 2778 updown at=597,290 size=6x9 style=UDS_ARROWKEYS hidden
  control 2755 edit at=144,347 size=40x9 style=ES_AUTOHSCROLL
  control 2779 updown at=184,347 size=6x9 style=UDS_ARROWKEYS hidden
  control 2756 edit at=557,347 size=40x9 style=ES_AUTOHSCROLL
  control 2780 updown at=597,347 size=6x9 style=UDS_ARROWKEYS hidden
  control 2757 edit at=144,70 size=40x9 style=ES_AUTOHSCROLL
  control 2781 updown at=184,70 size=6x9 style=UDS_ARROWKEYS hidden
  control 2758 edit at=557,70 size=40x9 style=ES_AUTOHSCROLL
  control 2782 updown at=597,70 size=6x9 style=UDS_ARROWKEYS hidden
  control 2759 edit at=144,127 size=40x9 style=ES_AUTOHSCROLL
  control 2783 updown at=184,127 size=6x9 style=UDS_ARROWKEYS hidden
  control 2760 edit at=557,127 size=40x9 style=ES_AUTOHSCROLL
  control 2784 updown at=597,127 size=6x9 style=UDS_ARROWKEYS hidden
  control 2761 edit at=144,185 size=40x9 style=ES_AUTOHSCROLL
  control 2785 updown at=184,185 size=6x9 style=UDS_ARROWKEYS hidden
  control 2762 edit at=557,185 size=40x9 style=ES_AUTOHSCROLL
  control 2786 updown at=597,185 size=6x9 style=UDS_ARROWKEYS hidden
  control 2763 edit at=144,242 size=40x9 style=ES_AUTOHSCROLL
  control 2787 updown at=184,242 size=6x9 style=UDS_ARROWKEYS hidden
  control 2764 edit at=557,242 size=40x9 style=ES_AUTOHSCROLL
  control 2788 updown at=597,242 size=6x9 style=UDS_ARROWKEYS hidden
  control 2765 edit at=144,300 size=40x9 style=ES_AUTOHSCROLL
  control 2789 updown at=184,300 size=6x9 style=UDS_ARROWKEYS hidden
  control 2766 edit at=557,300 size=40x9 style=ES_AUTOHSCROLL
  control 2790 updown at=597,300 size=6x9 style=UDS_ARROWKEYS hidden
  control 2767 edit at=144,357 size=40x9 style=ES_AUTOHSCROLL
  control 2791 updown at=184,357 size=6x9 style=UDS_ARROWKEYS hidden
  control 2768 edit at=557,357 size=40x9 style=ES_AUTOHSCROLL
  control 2792 updown at=597,357 size=6x9 style=UDS_ARROWKEYS hidden
  control 2794 static at=18,32 size=40x12 text="CH1"
  control 2795 static at=432,32 size=40x12 text="CH2"
  control 2796 static at=18,89 size=40x12 text="CH3"
  control 2797 static at=432,89 size=40x12 text="CH4"
  control 2798 static at=18,147 size=40x12 text="CH5"
  control 2799 static at=432,147 size=40x12 text="CH6"
  control 2800 static at=18,204 size=40x12 text="CH7"
  control 2801 static at=432,204 size=40x12 text="CH8"
  control 2802 static at=18,262 size=40x12 text="CH9"
  control 2803 static at=432,262 size=40x12 text="CH10"
  control 2804 static at=18,319 size=40x12 text="CH11"
  control 2805 static at=432,319 size=40x12 text="CH12"
  control 2900 button at=248,124 size=12x10 hidden
  control 2901 button at=243,149 size=12x10 hidden
  control 2902 button at=236,182 size=12x10 hidden
  control 2903 button at=364,123 size=12x10 hidden
  control 2904 button at=363,148 size=12x10 hidden
  control 2905 button at=360,181 size=12x10 hidden
  control 2906 button at=246,233 size=12x10 hidden
  control 2907 button at=236,245 size=12x10 hidden
  control 2908 button at=236,260 size=12x10 hidden
  control 2909 button at=365,232 size=12x10 hidden
  control 2910 button at=363,247 size=12x10 hidden
  control 2911 button at=362,260 size=12x10 hidden
  control 2912 button at=300,116 size=12x10 hidden
  control 2913 button at=300,90 size=12x10 hidden
  control 2914 button at=299,63 size=12x10 hidden
  control 2915 button at=244,311 size=12x10 hidden
  control 2916 button at=335,311 size=12x10 hidden
  control 2917 button at=290,311 size=12x10 hidden
  control 2918 button at=209,227 size=12x10 hidden
  control 2919 button at=398,227 size=12x10 hidden
end

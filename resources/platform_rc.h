/* Constants of the platform for resource scripts. The resource compiler runs the host's C
   preprocessor over a script, so a script cannot include the layer's C++ headers; what a script
   needs of the platform's numbers is written here, with the values the layer's headers give. */
#ifndef SCRIVELARK_PLATFORM_RC_H
#define SCRIVELARK_PLATFORM_RC_H

/* Resource types the compiler has no statement for; write them as user-defined data of these
   types. The compiler's own TOOLBAR statement is not used: it writes 32-bit fields, where the
   framework reads a version, a width, a height, a count and the command ids as 16-bit words:
       128 RT_TOOLBAR BEGIN 1, 16, 16, 3, ID_A, 0, ID_B END          (0 is a separator)
   DLGINIT data is a list of (control id, message, length as two words, bytes of the text with
   its terminator), ended by a 0 word; the messages are 0x0401 (add a list-box string) and 0x0403
   (add a combo-box string):
       IDD_X RT_DLGINIT BEGIN IDC_Y, 0x0403, 4, 0, "One\0", 0 END */
#define RT_DLGINIT 240
#define RT_TOOLBAR 241

/* The version block. */
#define VS_VERSION_INFO 1
#define VS_FFI_FILEFLAGSMASK 0x3FL
#define VOS_WINCE_WINDOWS32 0x00050004L
#define VFT_APP 0x00000001L

#endif

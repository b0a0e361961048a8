// Element codes and names of the XML vocabularies the model reads and writes: print files,
// XSLT, XSL-FO and MathML. An element node's type code is its element code.
#pragma once
#include "model/core/StringW.h"

class CQMXMLNode;

// Class bits of the codes.
enum : int {
    ELEM_CLASS_PRINT = 0x100,
    ELEM_CLASS_MATH = 0x200,
    ELEM_CLASS_XSL = 0x400, // XSLT and XSL-FO
    ELEM_CLASS_FO = 0x800,
};

enum : int {
    ELEM_PRINT = 257,
    ELEM_DMON = 258,
    ELEM_MON = 259,
    ELEM_SMON = 260,
    ELEM_DAI = 261,
    ELEM_KAI = 262,
    ELEM_RAN = 263,
    ELEM_SETSU = 264,
    ELEM_CYUKAI = 265,
    ELEM_SP = 266,
    ELEM_IMG = 267,
    ELEM_OBJECT = 268,
    ELEM_DNO = 269,
    ELEM_NO = 270,
    ELEM_GAI = 271,
    ELEM_KIM = 272,
    ELEM_HAI = 273,
    ELEM_SEARCH_PROG_ID = 274,
    ELEM_SEARCH_INFO = 275,
    ELEM_MONDAI_ID = 276,

    ELEM_MATH = 513,
    ELEM_MI = 515,
    ELEM_MN = 516,
    ELEM_MO = 517,
    ELEM_MS = 518,
    ELEM_MTEXT = 519,
    ELEM_MSPACE = 520,
    ELEM_MGRYPH = 521,
    ELEM_MROW = 529,
    ELEM_MFRAC = 530,
    ELEM_MSQRT = 531,
    ELEM_MROOT = 532,
    ELEM_MSTYLE = 533,
    ELEM_MERROR = 534,
    ELEM_MPADDED = 535,
    ELEM_MPHANTOM = 536,
    ELEM_MFENCED = 537,
    ELEM_MENCLOSE = 538,
    ELEM_MSUB = 545,
    ELEM_MSUP = 546,
    ELEM_MSUBSUP = 547,
    ELEM_MUNDER = 548,
    ELEM_MOVER = 549,
    ELEM_MUNDEROVER = 550,
    ELEM_MMULTISCRIPTS = 551,
    ELEM_MPRESCRIPTS = 552,
    ELEM_NONE = 553,
    ELEM_MTABLE = 561,
    ELEM_MTR = 562,
    ELEM_MTD = 563,
    ELEM_MLABELEDTR = 564,

    ELEM_XSL_STYLESHEET = 1025,
    ELEM_XSL_TEMPLATE = 1026,
    ELEM_XSL_APPLY_TEMPLATES = 1027,
    ELEM_XSL_VALUE_OF = 1028,
    ELEM_XSL_COPY_OF = 1029,

    ELEM_FO_ROOT = 3073,
    ELEM_FO_LAYOUT_MASTER_SET = 3074,
    ELEM_FO_SIMPLE_PAGE_MASTER = 3075,
    ELEM_FO_REGION_BODY = 3076,
    ELEM_FO_REGION_BEFORE = 3077,
    ELEM_FO_REGION_AFTER = 3078,
    ELEM_FO_REGION_START = 3079,
    ELEM_FO_REGION_END = 3080,
    ELEM_FO_PAGE_SEQUENCE_MASTER = 3081,
    ELEM_FO_SINGLE_PAGE_MASTER_REFERENCE = 3082,
    ELEM_FO_REPEATABLE_PAGE_MASTER_REFERENCE = 3083,
    ELEM_FO_REPEATABLE_PAGE_MASTER_ALTERNATIVES = 3084,
    ELEM_FO_DECLARATIONS = 3085,
    ELEM_FO_PAGE_SEQUENCE = 3086,
    ELEM_FO_TITLE = 3087,
    ELEM_FO_STATIC_CONTENT = 3088,
    ELEM_FO_FLOW = 3089,
    ELEM_FO_BLOCK_CONTAINER = 3105,
    ELEM_FO_BLOCK = 3106,
    ELEM_FO_FLOAT = 3107,
    ELEM_FO_INLINE_CONTAINER = 3121,
    ELEM_FO_INLINE = 3122,
    ELEM_FO_INSTREAM_FOREIGN_OBJECT = 3123,
    ELEM_FO_EXTERNAL_GRAPHIC = 3124,
    ELEM_FO_CHARACTER = 3125,
    ELEM_FO_INITIAL_PROPERTY_SET = 3126,
    ELEM_FO_TABLE_AND_CAPTION = 3136,
    ELEM_FO_TABLE_CAPTION = 3137,
    ELEM_FO_TABLE = 3138,
    ELEM_FO_TABLE_HEADER = 3140,
    ELEM_FO_TABLE_FOOTER = 3141,
    ELEM_FO_TABLE_BODY = 3142,
    ELEM_FO_TABLE_ROW = 3143,
    ELEM_FO_TABLE_CELL = 3144,
    ELEM_FO_LIST_BLOCK = 3152,
    ELEM_FO_LIST_ITEM = 3153,
    ELEM_FO_LIST_ITEM_LABEL = 3154,
    ELEM_FO_LIST_ITEM_BODY = 3155,
};

// Families of named templates in a print file's stylesheet ("ruby0011", "kasen0012", ...).
enum : int {
    TEMPLATE_NONE = -1,
    TEMPLATE_RUBY = 1,
    TEMPLATE_CYUKAI = 2,
    TEMPLATE_GAI = 3,
    TEMPLATE_KIM = 4,
    TEMPLATE_KAN_A = 5,
    TEMPLATE_KAN_B = 6,
    TEMPLATE_KUN = 7,
    TEMPLATE_KAIPAGE = 8,
    TEMPLATE_KASEN = 9,
};

// The code of an element name (exact, case-sensitive); 0 for an unknown or empty name.
int ElementCodeFromName(const WCHAR* name);
int ElementCodeFromName(const CStringW& name);
// The name of a code; empty for a code without one (0 and -1 included).
CStringW ElementNameFromCode(int code);
// The kind of the first template family whose name occurs in the text; -1 when none does.
int TemplateKindFromName(const WCHAR* text);
int TemplateKindFromName(const CStringW& text);
// A new element node of the class of the code, with its initial values; null for a code
// without a class and when memory runs out. The caller owns it.
CQMXMLNode* CreateXMLNode(int code);

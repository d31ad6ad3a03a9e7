/* A card reader library as the screen meets it: 16-bit results, GB18030 text in
   blank-padded buffers, and the card photo left as ZP.bmp in the working folder.
   FAKE_TERMB_MODE selects a failure: "noreader" (InitComm gives 0), "nocard"
   (Read_Content gives 0). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int closed_calls = 0;

static const char* mode(void) {
    const char* m = getenv("FAKE_TERMB_MODE");
    return m ? m : "";
}

short InitComm(short port) { return (port == 1001 && strcmp(mode(), "noreader") != 0) ? 1 : 0; }
short Authenticate(void) { return 1; }

static void write_photo(void) {
    /* 2 x 2 pixels, 24 bits, rows padded to 8 bytes. */
    unsigned char bmp[70] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40,
                             0,   0,   0,  2, 0, 0, 0, 2, 0, 0, 0,  1, 0, 24};
    bmp[34] = 16;
    memset(bmp + 54, 0x80, 16);
    FILE* f = fopen("ZP.bmp", "wb");
    if (!f) return;
    fwrite(bmp, 1, sizeof bmp, f);
    fclose(f);
}

short Read_Content(short n) {
    if (n != 1 || strcmp(mode(), "nocard") == 0) return 0;
    write_photo();
    return 1;
}

static short fill(char* buf, short len, const char* text) {
    size_t n = strlen(text);
    if (n >= (size_t)len) n = (size_t)len - 1;
    memcpy(buf, text, n);
    buf[n] = '\0';
    return 1;
}

/* GB18030 texts: 张三, 男, 汉, with blanks around some. */
short GetPeopleName(char* b, short l) { return fill(b, l, "  \xd5\xc5\xc8\xfd  "); }
short GetPeopleSex(char* b, short l) { return fill(b, l, "\xc4\xd0"); }
short GetPeopleNation(char* b, short l) { return fill(b, l, "\xba\xba"); }
short GetPeopleBirthday(char* b, short l) { return fill(b, l, "19900101"); }
short GetPeopleAddress(char* b, short l) { return fill(b, l, " Room 1, Road 2 "); }
short GetPeopleIDCode(char* b, short l) { return fill(b, l, "440301199001010011"); }
short GetStartDate(char* b, short l) { return fill(b, l, "20200101"); }
short GetEndDate(char* b, short l) { return fill(b, l, "20400101"); }
short GetDepartment(char* b, short l) { return fill(b, l, "Police"); }
short CloseComm(void) { return (short)++closed_calls; }

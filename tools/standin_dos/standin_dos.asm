; The emulator's DOS build as a real DOS program, for runs under DOSBox: a .COM image that is
; named ZSNES.EXE (DOS runs a file without the "MZ" mark as a .COM program, whatever its name).
;
; Started like the emulator (in its folder, the ROM path last in the command tail), it writes
; STANDIN.TXT in the current folder, one fact a line (as tools/standin/standin_record.h
; describes): "cwd", "build dos", "savedir" (SAVEDIRECTORY of ZSNES.CFG in the current folder,
; left out when there is none), "tail" (the command tail from the PSP as given) and "exit".
; Into the save folder (the current folder when SAVEDIRECTORY is empty or missing) it writes a
; screenshot IMAGnnnn.BMP in the emulator's 256 x 223 form (nnnn the first number no IMAG file
; holds) and the game's state: the ROM's file name from the tail's last word, without folder
; and extension, and ".ZST". It ends (int 21h, function 4Ch) with the code in the environment
; variable QVR_STANDIN_EXIT (0 when unset), or 125 when a file cannot be written.

        cpu     8086
        org     100h

WIDTH           equ     256
HEIGHT          equ     223
ROW_BYTES       equ     WIDTH * 3
CFG_MAX         equ     16384
TEXT_MAX        equ     128
FAILED          equ     125

section .text

start:
        cld
        mov     ah, 1Ah                 ; our own disk transfer area: the PSP's holds the tail
        mov     dx, dta
        int     21h
        call    copy_tail
        mov     ah, 3Ch                 ; create the record
        xor     cx, cx
        mov     dx, record_name
        int     21h
        jnc     .recording
        mov     al, FAILED
        jmp     finish
.recording:
        mov     [record], ax
        call    record_cwd
        mov     si, s_build
        call    record_text
        call    read_settings
        call    record_savedir
        mov     si, s_tail
        call    record_text
        mov     dx, tail
        mov     cx, [tail_length]
        call    record_bytes
        mov     si, s_newline
        call    record_text
        call    find_base_name
        call    make_save_prefix
        call    read_exit_code
        call    write_screenshot
        call    write_state
        mov     si, s_exit
        call    record_text
        mov     al, [exit_code]
        call    record_number
        mov     si, s_newline
        call    record_text
        mov     bx, [record]
        mov     ah, 3Eh
        int     21h
        mov     al, [exit_code]
finish:
        mov     ah, 4Ch
        int     21h

; The command tail (PSP 80h: its length, then the text) into `tail`.
copy_tail:
        mov     si, 81h
        mov     di, tail
        xor     cx, cx
        mov     cl, [80h]
        cmp     cx, TEXT_MAX - 1
        jbe     .copy
        mov     cx, TEXT_MAX - 1
.copy:
        mov     [tail_length], cx
        rep     movsb
        ret

; Writes CX bytes at DX to the file BX; a failed or short write sets the exit code to 125.
write_bytes:
        push    cx
        mov     ah, 40h
        int     21h
        pop     cx
        jc      .failed
        cmp     ax, cx
        je      .done
.failed:
        mov     byte [exit_code], FAILED
.done:
        ret

record_bytes:
        mov     bx, [record]
        jmp     write_bytes

; The zero-terminated text at SI into the record.
record_text:
        mov     dx, si
        call    text_length
        jmp     record_bytes

; CX = length of the zero-terminated text at SI.
text_length:
        xor     cx, cx
.count:
        mov     bx, si
        add     bx, cx
        cmp     byte [bx], 0
        je      .done
        inc     cx
        jmp     .count
.done:
        ret

; AL in decimal into the record.
record_number:
        mov     di, number_text + 3
        mov     byte [di], 0
        mov     bl, 10
.digit:
        xor     ah, ah
        div     bl
        add     ah, '0'
        dec     di
        mov     [di], ah
        or      al, al
        jnz     .digit
        mov     si, di
        jmp     record_text

; "cwd D:\FOLDER" of the current drive and folder.
record_cwd:
        mov     si, s_cwd
        call    record_text
        mov     ah, 19h
        int     21h
        add     al, 'A'
        mov     [drive_text], al
        mov     si, drive_text
        call    record_text
        mov     ah, 47h
        xor     dl, dl
        mov     si, folder_text
        int     21h
        jnc     .known
        mov     byte [folder_text], 0
.known:
        mov     si, folder_text
        call    record_text
        mov     si, s_newline
        jmp     record_text

; ZSNES.CFG into `settings`, zero-terminated, and its SAVEDIRECTORY into `save_directory`.
read_settings:
        mov     ax, 3D00h
        mov     dx, settings_name
        int     21h
        jc      .none
        mov     bx, ax
        mov     ah, 3Fh
        mov     cx, CFG_MAX
        mov     dx, settings
        int     21h
        jnc     .read
        xor     ax, ax
.read:
        mov     di, settings
        add     di, ax
        mov     byte [di], 0
        mov     ah, 3Eh
        int     21h
        call    find_save_directory
.none:
        ret

; AL upper-cased (a-z only).
upper:
        cmp     al, 'a'
        jb      .done
        cmp     al, 'z'
        ja      .done
        sub     al, 20h
.done:
        ret

skip_blanks:
        cmp     byte [si], ' '
        je      .skip
        cmp     byte [si], 9
        jne     .done
.skip:
        inc     si
        jmp     skip_blanks
.done:
        ret

; The line "SAVEDIRECTORY = value": the key at a line start (any case), blanks, "=", blanks,
; then the value up to the line end.
find_save_directory:
        mov     si, settings
.line:
        cmp     byte [si], 0
        je      .none
        mov     bp, si
        mov     di, key_save_directory
.compare:
        mov     al, [si]
        call    upper
        cmp     al, [di]
        jne     .next_line
        inc     si
        inc     di
        cmp     byte [di], 0
        jne     .compare
        call    skip_blanks
        cmp     byte [si], '='
        jne     .next_line
        inc     si
        call    skip_blanks
        mov     di, save_directory
        mov     cx, TEXT_MAX - 1
.copy:
        mov     al, [si]
        cmp     al, 0
        je      .found
        cmp     al, 13
        je      .found
        cmp     al, 10
        je      .found
        cmp     al, 1Ah
        je      .found
        stosb
        inc     si
        loop    .copy
.found:
        mov     byte [di], 0
        mov     byte [have_save_directory], 1
.none:
        ret
.next_line:
        mov     si, bp
.skip:
        lodsb
        or      al, al
        jz      .none
        cmp     al, 10
        jne     .skip
        jmp     .line

record_savedir:
        cmp     byte [have_save_directory], 0
        je      .none
        mov     si, s_savedir
        call    record_text
        mov     si, save_directory
        call    record_text
        mov     si, s_newline
        call    record_text
.none:
        ret

; The tail's last word (in double quotes when it ends with one), its file name without
; folder and extension, into `base_name`.
find_base_name:
        mov     bx, tail
        mov     di, tail
        add     di, [tail_length]       ; DI: one past the last character
.trim:
        cmp     di, bx
        je      .empty
        mov     al, [di - 1]
        cmp     al, ' '
        je      .trimmed
        cmp     al, 9
        je      .trimmed
        cmp     al, 13
        jne     .last_word
.trimmed:
        dec     di
        jmp     .trim
.last_word:
        mov     si, di                  ; SI walks back to the word's start
        cmp     al, '"'
        jne     .plain
        dec     di                      ; the closing quote is no part of the name
        dec     si
.quoted:
        cmp     si, bx
        je      .word
        cmp     byte [si - 1], '"'
        je      .word
        dec     si
        jmp     .quoted
.plain:
        cmp     si, bx
        je      .word
        mov     al, [si - 1]
        cmp     al, ' '
        je      .word
        cmp     al, 9
        je      .word
        dec     si
        jmp     .plain
.word:                                  ; the name starts after the last \ / or :
        mov     bx, si
.name:
        cmp     bx, di
        je      .named
        mov     al, [bx]
        inc     bx
        cmp     al, '\'
        je      .after_separator
        cmp     al, '/'
        je      .after_separator
        cmp     al, ':'
        jne     .name
.after_separator:
        mov     si, bx
        jmp     .name
.named:                                 ; and ends before its last dot
        mov     bx, di
.dot:
        cmp     bx, si
        je      .copy
        dec     bx
        cmp     byte [bx], '.'
        jne     .dot
        mov     di, bx
.copy:
        mov     cx, di
        sub     cx, si
        cmp     cx, TEXT_MAX - 1
        jbe     .fits
        mov     cx, TEXT_MAX - 1
.fits:
        mov     di, base_name
        rep     movsb
        mov     byte [di], 0
.empty:
        ret

; The save folder followed by a backslash (none after a drive or a backslash) into
; `save_prefix`; empty when there is no save folder.
make_save_prefix:
        mov     di, save_prefix
        cmp     byte [have_save_directory], 0
        je      .done
        mov     si, save_directory
        cmp     byte [si], 0
        je      .done
.copy:
        lodsb
        or      al, al
        jz      .copied
        stosb
        jmp     .copy
.copied:
        mov     al, [di - 1]
        cmp     al, '\'
        je      .done
        cmp     al, ':'
        je      .done
        mov     al, '\'
        stosb
.done:
        mov     byte [di], 0
        ret

; `path` = `save_prefix` followed by the zero-terminated text at SI; DI ends on its terminator.
make_path:
        push    si
        mov     si, save_prefix
        mov     di, path
        call    append_text
        pop     si
append_text:
        lodsb
        stosb
        or      al, al
        jnz     append_text
        dec     di
        ret

; The environment variable QVR_STANDIN_EXIT, in decimal, into `exit_code` (mod 256).
read_exit_code:
        push    ds
        mov     es, [2Ch]
        xor     di, di
.variable:
        cmp     byte [es:di], 0
        je      .done
        mov     si, key_exit
        mov     bp, di
.compare:
        lodsb
        or      al, al
        jz      .value
        cmp     al, [es:di]
        jne     .next
        inc     di
        jmp     .compare
.value:
        xor     bl, bl
.digit:
        mov     al, [es:di]
        sub     al, '0'
        jb      .store
        cmp     al, 9
        ja      .store
        xchg    al, bl
        mov     ah, 10
        mul     ah
        add     bl, al
        inc     di
        jmp     .digit
.store:
        mov     [exit_code], bl
        jmp     .done
.next:
        mov     di, bp
.skip:
        inc     di
        cmp     byte [es:di - 1], 0
        jne     .skip
        jmp     .variable
.done:
        pop     es
        ret

; "IMAG" and AX in four digits into `name`, DI after the dot.
screenshot_name:
        push    ax
        mov     di, name
        mov     si, s_imag
        call    append_text
        pop     ax
        add     di, 4
        mov     bx, di
        mov     cx, 4
        mov     si, 10
.digit:
        xor     dx, dx
        div     si
        add     dl, '0'
        dec     bx
        mov     [bx], dl
        loop    .digit
        mov     byte [di], '.'
        inc     di
        ret

write_screenshot:
        xor     ax, ax
.try:
        mov     [screenshot_number], ax
        call    screenshot_name
        mov     word [di], '*'          ; "*" and its terminator
        mov     si, name
        call    make_path
        mov     ah, 4Eh                 ; is any IMAGnnnn.* there?
        xor     cx, cx
        mov     dx, path
        int     21h
        jc      .free
        mov     ax, [screenshot_number]
        inc     ax
        cmp     ax, 10000
        jb      .try
        mov     byte [exit_code], FAILED
        ret
.free:
        mov     ax, [screenshot_number]
        call    screenshot_name
        mov     si, s_bmp
        call    append_text
        mov     si, name
        call    make_path
        mov     ah, 3Ch
        xor     cx, cx
        mov     dx, path
        int     21h
        jnc     .created
        mov     byte [exit_code], FAILED
        ret
.created:
        mov     [file], ax
        mov     bx, ax
        mov     dx, bmp_header
        mov     cx, bmp_header_size
        call    write_bytes
        mov     dx, HEIGHT - 1          ; rows bottom-up
.row:
        push    dx
        mov     di, row
        xor     cx, cx                  ; CL: x
.pixel:
        mov     al, 128                 ; blue, green = y, red = x
        stosb
        mov     al, dl
        stosb
        mov     al, cl
        stosb
        inc     cl
        jnz     .pixel
        mov     bx, [file]
        mov     dx, row
        mov     cx, ROW_BYTES
        call    write_bytes
        pop     dx
        dec     dx
        jns     .row
        mov     bx, [file]
        mov     ah, 3Eh
        int     21h
        ret

write_state:
        cmp     byte [base_name], 0
        je      .none
        mov     di, name
        mov     si, base_name
        call    append_text
        mov     si, s_zst
        call    append_text
        mov     si, name
        call    make_path
        mov     ah, 3Ch
        xor     cx, cx
        mov     dx, path
        int     21h
        jnc     .created
        mov     byte [exit_code], FAILED
.none:
        ret
.created:
        mov     [file], ax
        mov     di, row                 ; "QVR stand-in state 1 of NAME" and a line feed
        mov     si, s_state
        call    append_text
        mov     si, base_name
        call    append_text
        mov     si, s_newline
        call    append_text
        mov     cx, di
        sub     cx, row
        mov     bx, [file]
        mov     dx, row
        call    write_bytes
        mov     bx, [file]
        mov     ah, 3Eh
        int     21h
        ret

section .data

record_name             db      "STANDIN.TXT", 0
settings_name           db      "ZSNES.CFG", 0
key_save_directory      db      "SAVEDIRECTORY", 0
key_exit                db      "QVR_STANDIN_EXIT=", 0
s_cwd                   db      "cwd ", 0
drive_text              db      "C:\", 0
s_build                 db      "build dos", 10, 0
s_savedir               db      "savedir ", 0
s_tail                  db      "tail ", 0
s_exit                  db      "exit ", 0
s_newline               db      10, 0
s_imag                  db      "IMAG", 0
s_bmp                   db      "BMP", 0
s_zst                   db      ".ZST", 0
s_state                 db      "QVR stand-in state 1 of ", 0
exit_code               db      0
have_save_directory     db      0

; The emulator's BMP header: file header and 12-byte core header, 26 bytes.
bmp_header:
        db      "BM"
        dd      26 + WIDTH * HEIGHT * 3
        dd      0
        dd      26
        dd      12
        dw      WIDTH, HEIGHT, 1, 24
bmp_header_size equ     $ - bmp_header

section .bss

record                  resw    1
file                    resw    1
tail_length             resw    1
screenshot_number       resw    1
number_text             resb    4
dta                     resb    128
tail                    resb    TEXT_MAX
folder_text             resb    64
save_directory          resb    TEXT_MAX
save_prefix             resb    TEXT_MAX
base_name               resb    TEXT_MAX
name                    resb    TEXT_MAX
path                    resb    2 * TEXT_MAX
row                     resb    ROW_BYTES
settings                resb    CFG_MAX + 1
